// A signal that ends the program in the middle of a replace: the program's
// handler removes the new file that ReplaceInProgress names, so that name
// must be there at every moment such a file exists.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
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

// One replace of a small file, as a settings save makes it.
void ReplaceSettings() { tui::ReplaceFile("DBFV18.OVL", std::string(178, 'x')); }

// One CSV import into an empty log: the staged trips become the log.
void ReplaceWithStaged() {
  int staged = -1;
  if (!tui::OpenScratchFile(".", staged)) _exit(2);
  if (write(staged, std::string(770, 't').data(), 770) != 770) _exit(2);
  tui::ReplaceFileWithStaged("LOG.DBF", staged);
  tui::CloseFile(staged);
}

// A child replaces over and over and is sent SIGTERM after a random pause; a
// pause that ends while the new file is being made or named must not leave
// it behind. Small files make that a large part of each replace.
TEST(ReplaceSignal, ATerminatingSignalAtAnyMomentLeavesNoNewFile) {
  struct Case {
    const char* name;
    void (*replace)();
  } cases[] = {{"replace", ReplaceSettings}, {"staged replace", ReplaceWithStaged}};
  // On a memory file system the flushes of each replace cost next to
  // nothing, so the making of its new file is a larger part of it.
  const char* tmpdir = getenv("TMPDIR");
  const std::string saved = tmpdir ? tmpdir : "";
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  for (const Case& c : cases) {
    TempDir dir;
    std::minstd_rand random(20270102);
    constexpr int ROUNDS = 400;
    for (int round = 0; round < ROUNDS; ++round) {
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        struct sigaction sa {};
        sa.sa_handler = RemoveNewFileAndEnd;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, nullptr);
        if (write(ready[1], "r", 1) != 1) _exit(2);
        for (;;) c.replace();
      }
      char r;
      ASSERT_EQ(read(ready[0], &r, 1), 1);
      close(ready[0]);
      close(ready[1]);
      timespec pause{0, long(random() % 1000) * 1000};
      nanosleep(&pause, nullptr);
      kill(child, SIGTERM);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": the child failed";
      EXPECT_EQ(NewFilesLeft(), 0) << c.name << ": round " << round << " left a new file";
      if (HasFailure()) break;
    }
  }
  if (tmpdir)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
