/*
 * Checks replacing a file as a whole and locking it against a second holder, and how the two work
 * together when a locked file is replaced. Each test starts with a TempDir, because the files are
 * named relative to the current directory.
 */
#include "app/filesafe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/tempdir.h"

namespace {

using testing_support::TempDir;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ReplaceFile, NewContentsKeepTheOldPermissionsAndLeaveNoScratchFile) {
  TempDir dir;
  Write("LOG.DBF", "old");
  // Mode 0640 differs from the 0600 or 0644 that a new file commonly gets, so finding it
  // afterwards means it was carried over.
  chmod("LOG.DBF", 0640);
  std::string error;
  ASSERT_TRUE(app::ReplaceFile("LOG.DBF", "new contents", error)) << error;
  EXPECT_EQ(Slurp("LOG.DBF"), "new contents");
  struct stat st {};
  stat("LOG.DBF", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(ReplaceFile, AFailureLeavesTheOldAsItWasAndSaysWhy) {
  TempDir dir;
  // A rename cannot put a file in a directory's place: the replace fails at
  // its last step, after the new file was written.
  std::filesystem::create_directory("LOG.DBF");
  Write("LOG.DBF/inside", "old trips");
  std::string error;
  EXPECT_FALSE(app::ReplaceFile("LOG.DBF", "new", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp("LOG.DBF/inside"), "old trips");
  // Entries are counted rather than regular files, because LOG.DBF is a directory here. A path is
  // not empty, so each entry adds 1.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator("."))
    entries += bool(e.path().string().size());
  EXPECT_EQ(entries, 1) << "the new file is removed";
  EXPECT_FALSE(app::ReplaceFile("nowhere/LOG.DBF", "new", error));
}

TEST(FileLock, ASecondHolderIsToldTheFileIsBusyUntilTheFirstLetsGo) {
  TempDir dir;
  Write("LOG.DBF", "x");
  std::string error;
  // Both holders live in one process. Classic fcntl record locks belong to the process and would
  // let the second one in, so the lock has to belong to the open file.
  app::FileLock first, second;
  ASSERT_EQ(app::LockFile("LOG.DBF", first, error), app::LockResult::Locked);
  EXPECT_EQ(app::LockFile("LOG.DBF", second, error), app::LockResult::Busy);
  app::UnlockFile(first);
  EXPECT_EQ(app::LockFile("LOG.DBF", second, error), app::LockResult::Locked);
  app::FileLock missing;
  EXPECT_EQ(app::LockFile("NONE.DBF", missing, error), app::LockResult::Failed);
}

TEST(FileLock, ReplacingALockedFileMovesTheLockToTheNewFile) {
  TempDir dir;
  Write("LOG.DBF", "old");
  std::string error;
  app::FileLock mine, other;
  ASSERT_EQ(app::LockFile("LOG.DBF", mine, error), app::LockResult::Locked);
  // A rename puts a different file under the name, and a lock on the old one would no longer guard
  // it. Passing the lock lets the replace move it along.
  ASSERT_TRUE(app::ReplaceFile("LOG.DBF", "new", error, &mine)) << error;
  EXPECT_EQ(app::LockFile("LOG.DBF", other, error), app::LockResult::Busy);
  app::UnlockFile(mine);
  EXPECT_EQ(app::LockFile("LOG.DBF", other, error), app::LockResult::Locked);
}

TEST(FileLock, AReplaceUnderTheLockClearsNewFilesAKilledCopyLeft) {
  TempDir dir;
  Write("LOG.DBF", "old");
  Write("LOG.DBF.new-Ab3dEf", "half a sort");  // a copy killed before its rename
  Write("OTHER.DBF.new-Ab3dEf", "not this log's");
  // This name shares the prefix of the leftover but has a longer ending, so the prefix alone must
  // not be enough to delete a file.
  Write("LOG.DBF.new-kept-by-the-user", "x");
  std::string error;
  app::FileLock lock;
  ASSERT_EQ(app::LockFile("LOG.DBF", lock, error), app::LockResult::Locked);
  ASSERT_TRUE(app::ReplaceFile("LOG.DBF", "new", error, &lock)) << error;
  EXPECT_FALSE(std::filesystem::exists("LOG.DBF.new-Ab3dEf"));
  EXPECT_TRUE(std::filesystem::exists("OTHER.DBF.new-Ab3dEf"));
  EXPECT_TRUE(std::filesystem::exists("LOG.DBF.new-kept-by-the-user"));
  EXPECT_EQ(Slurp("LOG.DBF"), "new");
}

}  // namespace
