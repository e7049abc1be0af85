// The file routines under the file picker: path splitting, pattern matching,
// directory search, copying and the existence test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tui/tui.h"

namespace fs = std::filesystem;

namespace {

struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
};

// The directory loses its closing slash unless it is the root, trailing blanks are dropped, and a
// leading dot belongs to the name: ".old.DBF" gives ".old" and ".DBF".
TEST(SplitPath, Table) {
  const SplitCase cases[] = {
      {"/data/TRIP.DBF", "/data", "TRIP", ".DBF"},
      {"TRIP", "", "TRIP", ""},
      {"TRIP.DBF   ", "", "TRIP", ".DBF"},
      {"/TRIP.DBF", "/", "TRIP", ".DBF"},
      {"logs/2024/bass.dbf", "logs/2024", "bass", ".dbf"},
      {"my.trips.dbf", "", "my", ".trips.dbf"},  // the name ends at the first dot
      {"a.b.c", "", "a", ".b.c"},
      {"/data/.old.DBF", "/data", ".old", ".DBF"},
      {"/home/me/.profile", "/home/me", ".profile", ""},
      {"/home/me/", "/home/me", "", ""},
      {"C:TRIP.DBF", "", "C:TRIP", ".DBF"},  // no drives: a colon is part of a name
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // Starts as "x" so that the check proves SplitPath clears the drive and does not just leave it
    // alone.
    std::string drive = "x", dir, name, ext;
    tui::SplitPath(c.path, drive, dir, name, ext);
    EXPECT_EQ(drive, "") << c.path;
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};

// A name too long for its room keeps its start and its end with the
// extension, with the mark between, and never takes more than the room.
TEST(FitName, Table) {
  // The mark takes one place of the width. At 18, "BASS_TOUR~NG24.DBF" is 9 + 1 + 8 characters. In
  // a path the whole file name is kept where it fits: at 20, 7 + 1 + 12.
  struct Case {
    const char* name;
    int width;
    const char* shown;
  } cases[] = {
      {"BASS2027.DBF", 12, "BASS2027.DBF"},
      {"BASS2027.DBF", 40, "BASS2027.DBF"},
      {"BASS_TOURNAMENT_NG24.DBF", 18, "BASS_TOUR~NG24.DBF"},
      {"BASS_TOURNAMENT_NG24.DBF", 10, "BASS_~.DBF"},
      {"BASS_TOURNAMENT_NG24.DBF", 5, "BA~BF"},
      {"ABCDEFGHIJKLMNOP", 9, "ABCD~MNOP"},
      {"A.VERYLONGEXTENSIONTEXT", 8, "A.VE~EXT"},
      {"/home/angler/logs/2027/BASS2027.DBF", 20, "/home/a~BASS2027.DBF"},
      {"/home/angler/logs/2027/BASS2027.DBF", 24, "/home/angle~BASS2027.DBF"},
      {"/home/angler/logs/2027/BASS2027.DBF", 12, "/home/~7.DBF"},
      {"ABC", 1, "~"},
      {"ABC", 2, "A~"},
      {"ABC", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.width));
    const std::string shown = tui::FitName(c.name, c.width);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(int(shown.size()), std::max(c.width, 0));
  }
}

TEST(MatchPattern, Table) {
  // "*.*" also matches a name without a dot, and "?" needs exactly one character. In "T*P*.DBF"
  // the stars take "O" and "_SPOTS" from TOP_SPOTS.DBF, while TROUT.DBF has no P to match.
  const MatchCase cases[] = {
      {"*.DBF", "TRIPS.DBF", true},
      {"*.DBF", "trips.dbf", true},
      {"*.dbf", "Trips.Dbf", true},
      {"*.DBF", "TRIPS.DBX", false},
      {"*.DBF", "TRIPS.DBF.BAK", false},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"*", "anything.at.all", true},
      {"TRIP?.DBF", "TRIP1.DBF", true},
      {"TRIP?.DBF", "TRIP.DBF", false},
      {"TRIP?.DBF", "TRIP12.DBF", false},
      {"T*P*.DBF", "TOP_SPOTS.DBF", true},
      {"T*P*.DBF", "TROUT.DBF", false},
      {"", "", true},
      {"", "A", false},
      {"ABC", "abc", true},
      {"\xC3\xA9t\xC3\xA9.dbf", "\xC3\xA9t\xC3\xA9.DBF",
       true},  // bytes beyond ASCII compared as they are
  };
  for (const auto& c : cases)
    EXPECT_EQ(tui::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

// Gives each test an empty directory under the system's temporary one, named after the process and
// the test so that parallel runs do not share it.
class FilesInDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("creelbox-files-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // A directory with mode 0 cannot be listed, so its rights come back before the removal. The
    // error code absorbs the failure in tests that never made "locked".
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string P(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FilesInDir, FindListsMatchingRegularFilesOnly) {
  Write("one.dbf", "x");
  Write("TWO.DBF", "x");
  Write("three.txt", "x");
  Write(".hidden.dbf", "x");
  fs::create_directory(dir_ / "sub.dbf");
  Write("bad\xff\xfe.dbf", "x");  // not UTF-8: still found, spelling kept
  std::vector<std::string> found;
  // FindNextFile takes no argument and continues the search that FindFirstFile began, so the two
  // share state between calls. An empty string marks the end.
  for (std::string n = tui::FindFirstFile(P("*.DBF")); !n.empty(); n = tui::FindNextFile())
    found.push_back(n);
  // Directory order is unspecified. Sorting goes by byte value, which puts the capital T before b
  // and o.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"TWO.DBF", "bad\xff\xfe.dbf", "one.dbf"}));
  EXPECT_EQ(tui::FindNextFile(), "");
  // Hidden names are found only when the pattern itself starts with a dot, and the entries "." and
  // ".." are not returned.
  EXPECT_EQ(tui::FindFirstFile(P(".*")), ".hidden.dbf");
}

TEST_F(FilesInDir, FindInMissingOrUnreadableDirectoryFindsNothing) {
  EXPECT_EQ(tui::FindFirstFile(P("nowhere/*.*")), "");
  fs::create_directory(dir_ / "locked");
  Write("locked/a.dbf", "x");
  chmod(P("locked").c_str(), 0);
  // Root may read a directory whatever its mode, so the check would not hold for it.
  if (geteuid() != 0) {
    EXPECT_EQ(tui::FindFirstFile(P("locked/*.*")), "");
  }
}

TEST_F(FilesInDir, CurrentDirAndFullPath) {
  // The current directory belongs to the whole process. It is restored at the end, and the checks
  // between are EXPECTs, which do not leave the test early.
  auto old = fs::current_path();
  fs::current_path(dir_);
  std::string cwd = tui::GetCurrentDir("");
  // The temporary path may lead through a symbolic link, so it is compared in its resolved form.
  EXPECT_EQ(fs::path(cwd), fs::canonical(dir_));
  // "logs" does not exist here, so the ".." is folded in the text without looking at the disk.
  EXPECT_EQ(tui::FullPathName("logs/../trips.dbf"), cwd + "/trips.dbf");
  EXPECT_EQ(tui::FullPathName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(tui::FullPathName(""), "");
  EXPECT_EQ(tui::SetDrive("C"), 0);
  fs::current_path(old);
}

TEST_F(FilesInDir, CopyOntoLongerFileLeavesExactCopy) {
  Write("src", "short");
  // Longer than the source, so a copy that wrote over it without shortening it would leave old
  // text at the end.
  Write("dst", "a much longer old content");
  EXPECT_EQ(tui::CopyFile(P("src"), P("dst")), 0);
  EXPECT_EQ(Read("dst"), "short");
  // No temporary is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(FilesInDir, CopyLargeFileAndNewTarget) {
  std::string big(100000, '\0');
  // Since 7 is odd, the pattern runs through all 256 byte values before repeating, NULs and line
  // ends included.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  Write("src", big);
  EXPECT_EQ(tui::CopyFile(P("src"), P("new")), 0);
  EXPECT_EQ(Read("new"), big);
}

TEST_F(FilesInDir, FailedCopyKeepsTheOldTarget) {
  Write("dst", "old");
  EXPECT_EQ(tui::CopyFile(P("missing"), P("dst")), -1);
  EXPECT_EQ(Read("dst"), "old");
  // A directory cannot be written into: -1, nothing reported as copied.
  Write("src", "data");
  EXPECT_EQ(tui::CopyFile(P("src"), P("no/such/dir/dst")), -1);
  EXPECT_EQ(Read("dst"), "old");
  // A pipe as the source: refused at once, not waited on for a writer.
  ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
  EXPECT_EQ(tui::CopyFile(P("pipe"), P("dst")), -1);
  EXPECT_EQ(Read("dst"), "old");
}

TEST_F(FilesInDir, CopyThatRunsOutOfSpaceIsNotReportedAsDone) {
  // A file-size limit makes the writes fail part-way, as a full disk would.
  Write("src", std::string(5000, 'x'));
  Write("dst", "old");
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit fail
  // with an error that CopyFile can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  // Copied from the old limits so that the hard limit stays as it was; only the soft one drops to
  // 1000, below the 5000 bytes to copy, and can be raised again.
  struct rlimit small = old;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  int result = tui::CopyFile(P("src"), P("dst"));
  // The limit applies to every file the process writes, so it is lifted before any check can
  // print.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Read("dst"), "old");
  // Only src and dst remain: the partly written copy has been removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(FilesInDir, FileExistsCodes) {
  Write("here", "x");
  EXPECT_EQ(tui::FileExists(P("here")), 0);
  EXPECT_EQ(tui::FileExists(P("absent")), -2);
  // "here" is a file, so the path cannot go on below it; that has a code of its own, apart from a
  // name that is merely absent.
  EXPECT_EQ(tui::FileExists(P("here/below")), -3);
  EXPECT_EQ(tui::FileExists(dir_.string()), -5);
  // A pipe is no log to open: refused at once, without waiting for a writer.
  ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
  EXPECT_EQ(tui::FileExists(P("pipe")), -5);
}

}  // namespace
