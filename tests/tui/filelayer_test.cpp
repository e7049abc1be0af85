/*
 * Checks the tui file layer on real files: replacing, locking, appending, overwriting, reading and
 * buffered writing, with blank trimming at the end. Each disk test first makes a TempDir and then
 * uses bare relative names, so it counts on starting in an empty directory of its own. Slurp and
 * Write go through standard streams, not the layer, and so give an independent view of the disk.
 * Disk failures are forced by a ScopedFileFault, whose callback sees the step and path and returns
 * the error to fail with, or 0 to carry on, for as long as the object lives.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <tuple>
#include <vector>

#include "app/tempdir.h"
#include "tui/file_seam.h"
#include "tui/tui_bytes.h"
#include "tui/tui_file.h"

namespace {

using testing_support::TempDir;

// A file that cannot be opened reads as an empty string, so comparing with "" does not prove that
// the file exists.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the next line runs.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ReplaceFile, NewContentsKeepTheOldPermissionsAndLeaveNoScratchFile) {
  TempDir dir;
  Write("LOG.DBF", "old");
  // A mode that a newly created file would not get by chance: under the common umask 022, 0666
  // becomes 0644, so 0640 afterwards must have been carried over.
  chmod("LOG.DBF", 0640);
  ASSERT_TRUE(tui::ReplaceFile("LOG.DBF", "new contents"));
  EXPECT_EQ(Slurp("LOG.DBF"), "new contents");
  struct stat st {};
  stat("LOG.DBF", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  // Only LOG.DBF may remain; a scratch file left behind would make the count 2.
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(ReplaceFile, AFailureLeavesTheOldAsItWasAndSaysWhy) {
  TempDir dir;
  // A rename cannot put a file in a directory's place: the replace fails at
  // its last step, after the new file was written.
  std::filesystem::create_directory("LOG.DBF");
  Write("LOG.DBF/inside", "old trips");
  tui::FileStatus s = tui::ReplaceFile("LOG.DBF", "new");
  EXPECT_FALSE(s);
  EXPECT_FALSE(s.Why().empty());
  EXPECT_EQ(Slurp("LOG.DBF/inside"), "old trips");
  int entries = 0;
  // Counts entries of any kind, because LOG.DBF is a directory here and a count of regular files
  // would miss it. A path is never empty, so each entry adds 1.
  for (auto& e : std::filesystem::directory_iterator("."))
    entries += bool(e.path().string().size());
  EXPECT_EQ(entries, 1) << "the new file is removed";
  // With no such directory there is nowhere to put the new file, so this replace fails too.
  EXPECT_FALSE(tui::ReplaceFile("nowhere/LOG.DBF", "new"));
}

// The fill callback gets the new file's descriptor. An exception from it must reach the caller,
// but only after the new file is gone.
TEST(ReplaceFile, AFillThatThrowsLeavesTheOldFileAndNoNewOne) {
  TempDir dir;
  Write("LOG.DBF", "old");
  EXPECT_THROW(tui::ReplaceFileWith("LOG.DBF",
                                    [](int fd) -> tui::FileStatus {
                                      // Puts data into the new file before the throw, so there is
                                      // a half-written file to clean up.
                                      tui::WriteNext(fd, "half", 4);
                                      throw std::bad_alloc();
                                    }),
               std::bad_alloc);
  EXPECT_EQ(Slurp("LOG.DBF"), "old");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "the new file is removed";
  // The in-progress name must be cleared on the exception path as well as after a normal return.
  EXPECT_STREQ(tui::ReplaceInProgress(), "");
}

// Both holders are in one process, so the lock has to conflict between two opens of the same
// process. Classic fcntl record locks belong to the process and would let the second one in.
TEST(FileLock, ASecondHolderIsToldTheFileIsBusyUntilTheFirstLetsGo) {
  TempDir dir;
  Write("LOG.DBF", "x");
  tui::FileLock first, second;
  ASSERT_TRUE(tui::LockFile("LOG.DBF", first));
  EXPECT_EQ(tui::LockFile("LOG.DBF", second).error, tui::FILE_BUSY);
  tui::UnlockFile(first);
  EXPECT_TRUE(tui::LockFile("LOG.DBF", second));
  tui::FileLock missing;
  // System errors and the layer's own codes such as FILE_BUSY come back in the same error field.
  EXPECT_EQ(tui::LockFile("NONE.DBF", missing).error, ENOENT);
}

TEST(FileLock, ReplacingALockedFileMovesTheLockToTheNewFile) {
  TempDir dir;
  Write("LOG.DBF", "old");
  tui::FileLock mine, other;
  ASSERT_TRUE(tui::LockFile("LOG.DBF", mine));
  // The lock belongs to the open file, not to its name, and a rename puts another file under the
  // name. Passing the lock lets the replace move it; otherwise the next LockFile by name would
  // succeed while mine is still held.
  ASSERT_TRUE(tui::ReplaceFile("LOG.DBF", "new", &mine));
  EXPECT_EQ(tui::LockFile("LOG.DBF", other).error, tui::FILE_BUSY);
  tui::UnlockFile(mine);
  EXPECT_TRUE(tui::LockFile("LOG.DBF", other));
}

TEST(FileLock, AReplaceUnderTheLockClearsNewFilesAKilledCopyLeft) {
  TempDir dir;
  Write("LOG.DBF", "old");
  Write("LOG.DBF.new-Ab3dEf", "half a sort");  // a copy killed before its rename
  Write("OTHER.DBF.new-Ab3dEf", "not this log's");
  // Shares the prefix LOG.DBF.new- but not the short six-character ending of the leftover above,
  // so it must survive. Clearing by prefix alone would delete a user's file.
  Write("LOG.DBF.new-kept-by-the-user", "x");
  tui::FileLock lock;
  ASSERT_TRUE(tui::LockFile("LOG.DBF", lock));
  ASSERT_TRUE(tui::ReplaceFile("LOG.DBF", "new", &lock));
  EXPECT_FALSE(std::filesystem::exists("LOG.DBF.new-Ab3dEf"));
  EXPECT_TRUE(std::filesystem::exists("OTHER.DBF.new-Ab3dEf"));
  EXPECT_TRUE(std::filesystem::exists("LOG.DBF.new-kept-by-the-user"));
  EXPECT_EQ(Slurp("LOG.DBF"), "new");
}

using tui::fileseam::FileStep;
using tui::fileseam::ScopedFileFault;

// Looks at the current directory only, without going into subdirectories, and does not count
// directories themselves.
int FilesHere() {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) n += e.is_regular_file();
  return n;
}

// Every step of a replace fails in turn, as a full disk, a failing device or
// a file-size limit makes it: the old file stays whole, the status names the
// error, and no new file is left beside it.
TEST(FileSeam, AReplaceThatFailsAtAnyStepLeavesTheOldFileWhole) {
  const std::vector<FileStep> steps = {FileStep::Create, FileStep::Write, FileStep::Sync,
                                       FileStep::Lock, FileStep::Rename};
  for (FileStep step : steps) {
    for (int error : {ENOSPC, EIO, EFBIG}) {
      // A fresh directory for each of the 15 pairs of step and error, so nothing left by one pair
      // can affect the next.
      TempDir dir;
      Write("LOG.DBF", "old trips");
      tui::FileLock lock;
      // Taken before the fault is set, so the Lock step that fails is the one inside the replace.
      ASSERT_TRUE(tui::LockFile("LOG.DBF", lock));
      tui::FileStatus s;
      {
        // The inner block lifts the fault before the checks. Otherwise, in the Lock round, the
        // LockFile below could report the injected error instead of FILE_BUSY.
        ScopedFileFault fault(
            [&](FileStep at, const std::string&) { return at == step ? error : 0; });
        s = tui::ReplaceFile("LOG.DBF", std::string(5000, 'n'), &lock);
      }
      SCOPED_TRACE("step " + std::to_string(int(step)) + " error " + std::to_string(error));
      EXPECT_FALSE(s);
      // The first error must survive the clean-up that follows it, not be overwritten by a later
      // call's result.
      EXPECT_EQ(s.error, error);
      EXPECT_EQ(Slurp("LOG.DBF"), "old trips");
      EXPECT_EQ(FilesHere(), 1);
      EXPECT_EQ(tui::ReplaceInProgress(), std::string());
      // The lock is still held on the old file.
      tui::FileLock other;
      EXPECT_EQ(tui::LockFile("LOG.DBF", other).error, tui::FILE_BUSY);
    }
  }
}

// The file holds one 770-byte record and a second is appended at offset 770. When the sync fails
// the new bytes are already written, so the file has to be cut from 1540 bytes back to 770.
TEST(FileSeam, AnAppendThatFailsIsCutBackToTheWholeRecords) {
  for (FileStep step : {FileStep::Write, FileStep::Sync}) {
    TempDir dir;
    Write("LOG.DBF", std::string(770, 'a'));
    int fd = -1;
    ASSERT_TRUE(tui::OpenFile("LOG.DBF", O_RDWR, fd));
    tui::FileStatus s;
    {
      ScopedFileFault fault(
          [&](FileStep at, const std::string&) { return at == step ? ENOSPC : 0; });
      // The temporary string lives until the whole statement ends, so its data pointer is good for
      // the length of the call.
      s = tui::AppendAt(fd, 770, std::string(770, 'b').data(), 770);
    }
    tui::CloseFile(fd);
    EXPECT_EQ(s.error, ENOSPC);
    EXPECT_EQ(s.Why(), "No space left on device");
    EXPECT_EQ(Slurp("LOG.DBF"), std::string(770, 'a')) << "step " << int(step);
  }
}

// A record written over in place is the old one or the new one after a
// failed write or sync; an old one that cannot be read is still written over.
TEST(FileSeam, AnOverwriteThatFailsLeavesTheOldRecord) {
  // A failed write or sync reports failure and the middle record is 'b' again. A failed read only
  // means the old record could not be fetched first, so the overwrite goes on and succeeds with
  // 'n'.
  const struct {
    FileStep step;
    bool ok;
    char second;  // the middle record afterwards
  } cases[] = {
      {FileStep::Write, false, 'b'}, {FileStep::Sync, false, 'b'}, {FileStep::Read, true, 'n'}};
  for (const auto& c : cases) {
    TempDir dir;
    // Three records with different letters: the middle one covers bytes 770 to 1539, and a write
    // at a wrong offset or length would show in a neighbour.
    Write("LOG.DBF", std::string(770, 'a') + std::string(770, 'b') + std::string(770, 'c'));
    int fd = -1;
    ASSERT_TRUE(tui::OpenFile("LOG.DBF", O_RDWR, fd));
    tui::FileStatus s;
    {
      ScopedFileFault fault(
          [&](FileStep at, const std::string&) { return at == c.step ? EIO : 0; });
      s = tui::OverwriteAt(fd, 770, std::string(770, 'n').data(), 770);
    }
    tui::CloseFile(fd);
    EXPECT_EQ(bool(s), c.ok) << "step " << int(c.step);
    EXPECT_EQ(Slurp("LOG.DBF"),
              std::string(770, 'a') + std::string(770, c.second) + std::string(770, 'c'))
        << "step " << int(c.step);
  }
}

TEST(FileSeam, TheFaultNamesTheFileItConcerns) {
  TempDir dir;
  Write("A.DBF", "a");
  Write("B.DBF", "b");
  // Searches for the name inside the path, so longer paths that contain it, such as a scratch name
  // built on B.DBF, match as well.
  ScopedFileFault fault([](FileStep, const std::string& path) {
    return path.find("B.DBF") != std::string::npos ? EIO : 0;
  });
  EXPECT_TRUE(tui::ReplaceFile("A.DBF", "new a"));
  EXPECT_EQ(tui::ReplaceFile("B.DBF", "new b").error, EIO);
  std::string bytes;
  EXPECT_EQ(tui::ReadWhole("B.DBF", 100, bytes).error, EIO);
  // The fault is still active here, but Slurp does not go through the layer and so reads the true
  // contents.
  EXPECT_EQ(Slurp("A.DBF"), "new a");
  EXPECT_EQ(Slurp("B.DBF"), "b");
}

TEST(FileLayer, OpenAndReadTellWhy) {
  TempDir dir;
  Write("SMALL", "12345");
  // A plain open of a pipe for reading waits until a writer appears, so an open that did not guard
  // against this would hang the test.
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  std::filesystem::create_directory("DIR");
  std::string bytes;
  // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4.
  EXPECT_TRUE(tui::ReadWhole("SMALL", 5, bytes));
  EXPECT_EQ(bytes, "12345");
  EXPECT_EQ(tui::ReadWhole("SMALL", 4, bytes).error, tui::FILE_TOO_LARGE);
  // A refused read also empties the output, which still held "12345" from the call before.
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(tui::ReadWhole("NONE", 4, bytes).error, ENOENT);
  // A pipe and a directory are answered at once, opened for reading or writing.
  int fd = -1;
  for (int flags : {O_RDONLY, O_WRONLY, O_RDWR}) {
    EXPECT_EQ(tui::OpenFile("PIPE", flags, fd).error, tui::FILE_NOT_ORDINARY) << flags;
    EXPECT_EQ(tui::OpenFile("DIR", flags, fd).error, tui::FILE_NOT_ORDINARY) << flags;
    EXPECT_EQ(fd, -1);
  }
  EXPECT_EQ(tui::FileFailed(tui::FILE_NOT_ORDINARY).Why(), "it is not an ordinary file");
  ASSERT_TRUE(tui::OpenFile("SMALL", O_RDONLY, fd));
  char buf[8];
  // Four bytes are wanted from offset 2 of a five-byte file, but only three are there. ReadExactly
  // calls that an error, while ReadAt below succeeds and reports 3 in got.
  EXPECT_EQ(tui::ReadExactly(fd, 2, buf, 4).error, tui::FILE_SHORT);
  std::size_t got = 0;
  EXPECT_TRUE(tui::ReadAt(fd, 2, buf, 8, got));
  EXPECT_EQ(std::string(buf, got), "345");
  tui::CloseFile(fd);
  // CloseFile resets the caller's variable, so a stale descriptor number cannot be used by
  // mistake.
  EXPECT_EQ(fd, -1);
}

TEST(FileLayer, SameFileTellsRemovedFromReplaced) {
  TempDir dir;
  Write("LOG.DBF", "x");
  int fd = -1;
  ASSERT_TRUE(tui::OpenFile("LOG.DBF", O_RDONLY, fd));
  EXPECT_TRUE(tui::SameFile(fd, "LOG.DBF"));
  ASSERT_TRUE(tui::ReplaceFile("LOG.DBF", "y"));
  // The open descriptor still refers to the old file, while the name now leads to the new one.
  EXPECT_EQ(tui::SameFile(fd, "LOG.DBF").error, tui::FILE_KEEPS_MOVING);
  std::filesystem::remove("LOG.DBF");
  EXPECT_EQ(tui::SameFile(fd, "LOG.DBF").error, ENOENT);
  tui::CloseFile(fd);
}

TEST(FileLayer, KeepBesideTakesTheFirstFreeName) {
  TempDir dir;
  Write("LOG.DBF.extra", "taken");
  std::string kept;
  ASSERT_TRUE(tui::KeepBeside("LOG.DBF", "tail", kept));
  // The second name tried ends in 2; there is no "extra1". The name actually used comes back in
  // kept.
  EXPECT_EQ(kept, "LOG.DBF.extra2");
  EXPECT_EQ(Slurp(kept), "tail");
}

TEST(FileLayer, AFileWriterWritesInBlocksAndStopsAtTheFirstFailure) {
  TempDir dir;
  int fd = -1;
  ASSERT_TRUE(tui::OpenFile("OUT", O_WRONLY | O_CREAT, fd));
  {
    tui::FileWriter out(fd, 8);
    EXPECT_TRUE(out.Put("abcde"));
    // The first 5 bytes fit in the block of 8; these 11 do not. The 16 bytes must still reach the
    // file in order.
    EXPECT_TRUE(out.Put("fghijklmnop"));  // larger than the block
    EXPECT_TRUE(out.Flush());
    EXPECT_EQ(Slurp("OUT"), "abcdefghijklmnop");
    ScopedFileFault fault(
        [](FileStep at, const std::string&) { return at == FileStep::Write ? ENOSPC : 0; });
    // Twenty bytes exceed the block, so Put has to write at once and meets the fault. A short text
    // could have waited in the block until Flush.
    EXPECT_FALSE(out.Put(std::string(20, 'x')));
    // Flush fails as well, and status keeps the error of the first failure.
    EXPECT_FALSE(out.Flush());
    EXPECT_EQ(out.status.error, ENOSPC);
  }
  tui::CloseFile(fd);
}

// A replace through a symbolic link (a log kept in a synced folder, linked
// from the log folder) replaces the file the link leads to and leaves the
// link a link; the new file is written beside the target.
TEST(ReplaceFile, ThroughALinkTheTargetIsReplacedAndTheLinkStays) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directories("real/deeper");
  fs::create_directories("logs");
  Write("real/deeper/REAL.DBF", "old");
  fs::create_symlink("../real/deeper/REAL.DBF", "logs/MID.DBF");  // relative, two links
  fs::create_symlink(fs::absolute("logs/MID.DBF"), "logs/BASS.DBF");
  // A relative link is resolved from the directory that holds it, so "logs/" is put in front and
  // the ".." is left in place.
  EXPECT_EQ(tui::ReplaceTarget("logs/MID.DBF"), "logs/../real/deeper/REAL.DBF");
  EXPECT_EQ(tui::ReplaceTarget("logs/BASS.DBF"), fs::absolute("logs/../real/deeper/REAL.DBF"));
  // A name that does not exist comes back unchanged.
  EXPECT_EQ(tui::ReplaceTarget("logs/NONE.DBF"), "logs/NONE.DBF");
  tui::FileLock lock;
  ASSERT_TRUE(tui::LockFile("logs/BASS.DBF", lock));
  ASSERT_TRUE(tui::ReplaceFile("logs/BASS.DBF", "sorted", &lock));
  EXPECT_TRUE(fs::is_symlink("logs/BASS.DBF"));
  EXPECT_TRUE(fs::is_symlink("logs/MID.DBF"));
  EXPECT_EQ(Slurp("real/deeper/REAL.DBF"), "sorted");
  // The lock went over to the new target.
  tui::FileLock other;
  EXPECT_EQ(tui::LockFile("real/deeper/REAL.DBF", other).error, tui::FILE_BUSY);
  int entries = 0;
  // Searches the whole tree, since a new file could be left beside a link or beside the target.
  // is_regular_file follows links, so the two links are excluded by hand.
  for (auto& e : fs::recursive_directory_iterator("."))
    entries += e.is_regular_file() && !e.is_symlink();
  EXPECT_EQ(entries, 1) << "no new file is left anywhere";
}

TEST(ReplaceFile, AFileWithOtherHardLinksIsRefusedAndLeftAsItWas) {
  TempDir dir;
  Write("LOG.DBF", "old");
  // A rename would change only one of the two names and leave COPY.DBF on the old contents, which
  // is why such a file is refused.
  ASSERT_EQ(link("LOG.DBF", "COPY.DBF"), 0);
  tui::FileStatus s = tui::ReplaceFile("LOG.DBF", "new");
  EXPECT_EQ(s.error, tui::FILE_HARD_LINKED);
  EXPECT_NE(s.Why().find("hard links"), std::string::npos) << s.Why();
  EXPECT_EQ(Slurp("LOG.DBF"), "old");
  EXPECT_EQ(Slurp("COPY.DBF"), "old");
  EXPECT_EQ(FilesHere(), 2);
}

// What each kind of trimming takes off, and what it leaves.
TEST(Trim, EachKindOfBlankAtEachEnd) {
  using tui::Blanks;
  // The length is given because the text contains NULs, at which a plain literal would end.
  // FieldFill takes tabs, NULs, spaces and 0xFF: from the right it stops at b and leaves 7 bytes,
  // from the left at a and leaves 8.
  const std::string text("\t\0 a \0b\t \0\xFF", 11);
  const std::vector<std::tuple<Blanks, std::string, std::string, std::string>> cases = {
      // kind, right, left, both
      {Blanks::Spaces, text, text, text},
      {Blanks::SpacesNuls, text, text, text},
      {Blanks::SpacesTabs, text, std::string("\0 a \0b\t \0\xFF", 10),
       std::string("\0 a \0b\t \0\xFF", 10)},
      {Blanks::FieldFill, std::string("\t\0 a \0b", 7), std::string("a \0b\t \0\xFF", 8),
       std::string("a \0b", 4)},
  };
  for (const auto& [kind, right, left, both] : cases) {
    SCOPED_TRACE(int(kind));
    EXPECT_EQ(tui::TrimRight(text, kind), right);
    EXPECT_EQ(tui::TrimLeft(text, kind), left);
    EXPECT_EQ(tui::Trim(text, kind), both);
  }
  EXPECT_EQ(tui::Trim("  two words  "), "two words");
  EXPECT_EQ(tui::TrimRight("  two words  "), "  two words");
  const std::string field("  a\0 ", 5);
  // Without a kind only spaces go: the last one is removed and the NUL before it stops the
  // trimming, leaving 4 of 5 bytes.
  EXPECT_EQ(tui::TrimRight(field), std::string("  a\0", 4));
  EXPECT_EQ(tui::TrimRight(field, tui::Blanks::SpacesNuls), "  a");
  EXPECT_EQ(tui::TrimRight("a\t \t", tui::Blanks::SpacesTabs), "a");
  EXPECT_EQ(tui::Trim(std::string(2, '\0'), tui::Blanks::SpacesNuls), "");
}

}  // namespace
