// A signal that ends the program in the middle of a replace: the program's
// handler removes the new file that ReplaceInProgress names, so that name
// must be there at every moment such a file exists.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/tempdir.h"
#include "tui/tui_file.h"

namespace {

using testing_support::TempDir;

// As the program's handler does: remove the replace's new file, then end.
void RemoveNewFileAndEnd(int) {
  const char* half = tui::ReplaceInProgress();
  if (half[0] != '\0') unlink(half);
  _exit(0);
}

int NewFilesLeft() {
  int left = 0;
  for (auto& e : std::filesystem::directory_iterator("."))
    left += e.path().filename().string().find(".new-") != std::string::npos;
  return left;
}

// A child replaces a small file over and over and is sent SIGTERM after a
// random pause; a pause that ends while the new file is being made must not
// leave it behind. A small settings file makes the making of the new file a
// large part of each replace, as in a settings save.
TEST(ReplaceSignal, ATerminatingSignalAtAnyMomentLeavesNoNewFile) {
  TempDir dir;
  std::minstd_rand random(20270102);
  constexpr int ROUNDS = 400;
  for (int round = 0; round < ROUNDS; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction sa {};
      sa.sa_handler = RemoveNewFileAndEnd;
      sigemptyset(&sa.sa_mask);
      sigaction(SIGTERM, &sa, nullptr);
      for (;;) tui::ReplaceFile("DBFV18.OVL", std::string(178, 'x'));
    }
    timespec pause{0, long(random() % 3000) * 1000};
    nanosleep(&pause, nullptr);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(NewFilesLeft(), 0) << "round " << round << " left a new file";
  }
}

}  // namespace
