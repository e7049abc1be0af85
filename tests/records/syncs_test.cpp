// How often saving a trip asks the disk to sync the log: once per trip is
// the whole guarantee (the trip is on the disk when the form says saved), and
// every further sync only makes the user wait.
//
// This binary's own fsync and fdatasync stand in front of the C library's
// and count the calls per file.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "records/dataentry.h"
#include "support/screen_test.h"
#include "tui/screen_virtual.h"

namespace {

std::map<std::string, int>& SyncsByFile() {
  static std::map<std::string, int> counts;
  return counts;
}

void CountSync(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n > 0) ++SyncsByFile()[std::string(target, std::size_t(n))];
}

}  // namespace

extern "C" int fsync(int fd) {
  CountSync(fd);
  return int(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  CountSync(fd);
  return int(syscall(SYS_fdatasync, fd));
}

namespace {

namespace fs = std::filesystem;
namespace virt = tui::virt;

class TripSyncs : public testing_support::ScreenTest {};

TEST_F(TripSyncs, SavingATripSyncsTheLogOnce) {
  const fs::path dir = fs::temp_directory_path() / ("creelbox-syncs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  app::AppState state;
  state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
  state.TodayDate = "06-15-2024";
  state.CurrentFile = (dir / "LAKE.DBF").string();
  for (int trip = 0; trip < 2; ++trip) {
    virt::ExtKey(virt::PGDN);  // the fields are checked: on to the comments
    virt::ExtKey(virt::PGDN);  // the trip is saved
  }
  virt::Key(virt::ESC);
  SyncsByFile().clear();
  records::DataEntryForm(state);
  const std::string log = fs::canonical(state.CurrentFile).string();
  EXPECT_EQ(fs::file_size(log), 2u * 770);
  EXPECT_EQ(SyncsByFile()[log], 2) << "one sync per trip saved";
  fs::remove_all(dir);
}

}  // namespace
