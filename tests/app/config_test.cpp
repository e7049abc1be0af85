#include "app/config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/screen_test.h"
#include "tempdir.h"
#include "tui/screen.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

namespace {

std::string Slice(const Bytes& b, int off, int len) {
  return std::string(b.begin() + off, b.begin() + off + len);
}

std::string Unscramble(const Bytes& b) {
  std::string s;
  for (int i = 0; i < 10; ++i) s += char(b[std::size_t(i)] ^ app::PASSWORD_MASK);
  return s;
}

}  // namespace

TEST(Configuration, FirstReadCreatesTheEmpty168ByteFile) {
  TempDir tmp;
  app::AppState st;
  st.CurrentFile = "stale";
  ASSERT_TRUE(app::ReadConfiguration(st));
  Bytes b = ReadBytes("DBFV18.OVL");
  ASSERT_EQ(b.size(), 168u);
  EXPECT_EQ(Unscramble(b), std::string(10, ' '));
  EXPECT_NE(b[0], ' ');  // stored scrambled
  EXPECT_EQ(Slice(b, 10, 118), std::string(118, ' '));
  EXPECT_EQ(Slice(b, 128, 40), std::string(40, '\0'));
  EXPECT_EQ(st.ModifyPassword, std::string(10, ' '));
  EXPECT_EQ(st.CurrentFile, "");
  EXPECT_EQ(st.CurrentLocation, "");
  for (auto w : st.ConfigReserved) EXPECT_EQ(w, 0);
  struct stat info {};
  ASSERT_EQ(stat("DBFV18.OVL", &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << "the scrambled password is readable by others";
}

TEST(Configuration, FullSaveWritesEachFieldAtItsOffset) {
  TempDir tmp;
  app::AppState st;
  st.ModifyPassword = "BASS      ";
  st.CurrentLocation = "Lake Fork           TX";
  for (int i = 0; i < 25; ++i) st.ConfigReserved[std::size_t(i)] = std::int16_t(i * 1000 - 3000);
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, "/logs/BASS.DBF", st));

  Bytes b = ReadBytes("DBFV18.OVL");
  ASSERT_EQ(b.size(), 178u);
  EXPECT_EQ(Unscramble(b), "BASS      ");
  EXPECT_EQ(Slice(b, 10, 64), "/logs/BASS.DBF" + std::string(50, ' '));
  EXPECT_EQ(Slice(b, 74, 54), "Lake Fork           TX" + std::string(32, ' '));
  EXPECT_EQ(b[128], 0x48);  // -3000 = 0xF448, little-endian
  EXPECT_EQ(b[129], 0xF4);
  EXPECT_EQ(b[176], 0x08);  // word 24: 21000 = 0x5208
  EXPECT_EQ(b[177], 0x52);
}

TEST(Configuration, SaveThenRestartRestoresTheSettings) {
  TempDir tmp;
  app::AppState st;
  ASSERT_TRUE(app::ReadConfiguration(st));
  st.ModifyPassword = "TROUT     ";
  st.CurrentLocation = "Lake Fork           TX          32.80         95.60";
  st.ConfigReserved[3] = -7;
  std::filesystem::create_directory(tmp.path() / "logs");
  const std::string log = (tmp.path() / "logs/BASS.DBF").string();
  WriteBytes(log, Bytes(770, ' '));
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, log, st));

  app::AppState again;
  ASSERT_TRUE(app::ReadConfiguration(again));
  EXPECT_EQ(again.ModifyPassword, "TROUT     ");
  EXPECT_EQ(again.CurrentFile, log);
  EXPECT_EQ(again.CurrentLocation, st.CurrentLocation);
  EXPECT_EQ(again.ConfigReserved, st.ConfigReserved);

  // A full save writes the reserved words back as they were read.
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, again.CurrentFile, again));
  Bytes b = ReadBytes("DBFV18.OVL");
  EXPECT_EQ(b[134], 0xF9);
  EXPECT_EQ(b[135], 0xFF);
}

// The current file is kept relative to the start directory when it lies in
// it, else whole; a path that does not fit in 64 characters is not kept at
// all, since cut short it would name another file.
TEST(Configuration, CurrentFileIsKeptRelativeOrWholeButNeverCut) {
  TempDir tmp;
  const std::string here = tmp.path().string();
  const std::string deep(62, 'd');
  struct Case {
    std::string file, stored;
  } cases[] = {
      {here + "/LAKE.DBF", "LAKE.DBF"},
      {here + "/" + deep + "/LAKE.DBF", ""},  // 71 characters even relative
      {here + "/logs/../logs/LAKE.DBF", "logs/LAKE.DBF"},
      {here + "/" + std::string(40, 'd') + "/LAKE.DBF", std::string(40, 'd') + "/LAKE.DBF"},
      {"/srv/LAKE.DBF", "/srv/LAKE.DBF"},  // outside: the full path
      {"/" + deep + "/LAKE.DBF", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    app::AppState st;
    EXPECT_EQ(app::StoredCurrentFile(c.file), c.stored);
    ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, c.file, st));
    EXPECT_EQ(Slice(ReadBytes("DBFV18.OVL"), 10, 64),
              c.stored + std::string(64 - c.stored.size(), ' '));
  }
}

// A kept name is read back as a full path, also when no file is there yet (a
// new log saved before its first trip); a name that fills the whole field and
// names no file (it may have been cut by an older save) or names a directory
// is not loaded.
TEST(Configuration, CurrentFileIsLoadedUnlessItCannotBeALog) {
  TempDir tmp;
  std::filesystem::create_directory("logs");
  WriteBytes("logs/LAKE.DBF", Bytes(770, ' '));
  const std::string full = (tmp.path() / "logs/LAKE.DBF").string();
  struct Case {
    std::string stored, loaded;
  } cases[] = {
      {"logs/LAKE.DBF", full},
      {full, full},
      {"logs/NEW.DBF", (tmp.path() / "logs/NEW.DBF").string()},
      {"BASS.DBF", (tmp.path() / "BASS.DBF").string()},
      {"logs", ""},  // a directory is no log
      {"/" + std::string(63, 'd'), ""},
      {"/" + std::string(62, 'd'), "/" + std::string(62, 'd')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Bytes b = ReadBytes("DBFV18.OVL");
    app::AppState st;
    app::ReadConfiguration(st);  // makes the file
    b = ReadBytes("DBFV18.OVL");
    for (std::size_t i = 0; i < 64; ++i) b[10 + i] = i < c.stored.size() ? c.stored[i] : ' ';
    WriteBytes("DBFV18.OVL", b);
    ASSERT_TRUE(app::ReadConfiguration(st));
    EXPECT_EQ(st.CurrentFile, c.loaded);
  }
}

TEST(Configuration, PasswordSaveChangesOnlyTheFirstTenBytes) {
  TempDir tmp;
  app::AppState st;
  st.ModifyPassword = "OLD       ";
  st.CurrentLocation = "Somewhere";
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, "/data/LAKE.DBF", st));
  Bytes before = ReadBytes("DBFV18.OVL");

  st.ModifyPassword = "NEWPASS   ";
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_PASSWORD, "/other/IGNORED.DBF", st));
  Bytes after = ReadBytes("DBFV18.OVL");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(Unscramble(after), "NEWPASS   ");
  EXPECT_EQ(Slice(after, 10, 168), Slice(before, 10, 168));

  // On a new file the password save still leaves a complete empty configuration.
  std::filesystem::remove("DBFV18.OVL");
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_PASSWORD, "", st));
  Bytes fresh = ReadBytes("DBFV18.OVL");
  ASSERT_EQ(fresh.size(), 168u);
  EXPECT_EQ(Unscramble(fresh), "NEWPASS   ");
}

TEST(Configuration, ShortOrDamagedFilesReadWithoutSurprises) {
  TempDir tmp;
  app::AppState st;
  // An empty file is filled in with the empty configuration.
  WriteBytes("DBFV18.OVL", {});
  ASSERT_TRUE(app::ReadConfiguration(st));
  EXPECT_EQ(ReadBytes("DBFV18.OVL").size(), 168u);

  // Zero bytes in the text fields read as blanks; a file cut inside the
  // record gives blanks for the rest and no reserved words.
  Bytes cut(40, 0);
  for (int i = 0; i < 10; ++i) cut[std::size_t(i)] = ' ' ^ app::PASSWORD_MASK;
  std::string path = "X.DBF";
  WriteBytes(path, Bytes(770, ' '));
  std::copy(path.begin(), path.end(), cut.begin() + 10);
  WriteBytes("DBFV18.OVL", cut);
  st.ConfigReserved.fill(5);
  ASSERT_TRUE(app::ReadConfiguration(st));
  EXPECT_EQ(st.CurrentFile, (tmp.path() / "X.DBF").string());
  EXPECT_EQ(st.CurrentLocation, "");
  EXPECT_EQ(st.ModifyPassword, std::string(10, ' '));
  for (auto w : st.ConfigReserved) EXPECT_EQ(w, 0);
}

TEST(Configuration, UnwritableFileIsReportedNotIgnored) {
  TempDir tmp;
  std::filesystem::create_directory("DBFV18.OVL");  // cannot be opened for writing, even by root
  app::AppState st;
  st.CurrentFile = "stale";
  EXPECT_FALSE(app::ReadConfiguration(st));
  EXPECT_EQ(st.CurrentFile, "");
  EXPECT_FALSE(app::WriteConfiguration(app::SAVE_FULL, "/x/A.DBF", st));
}

// Settings the user may not change (a read-only file, or an immutable one
// for root) are still the settings: the password above all must hold.
TEST(Configuration, ReadOnlyFileIsReadAndReportedUnwritable) {
  TempDir tmp;
  app::AppState st;
  ASSERT_TRUE(app::ReadConfiguration(st));
  st.ModifyPassword = "TROUT     ";
  const std::string log = (tmp.path() / "BASS.DBF").string();
  WriteBytes(log, Bytes(770, ' '));
  ASSERT_TRUE(app::WriteConfiguration(app::SAVE_FULL, log, st));
  chmod("DBFV18.OVL", 0444);
  int fd = open("DBFV18.OVL", O_RDONLY);
  int flags = FS_IMMUTABLE_FL;
  bool immutable = geteuid() == 0 && fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (geteuid() == 0 && !immutable) {
    close(fd);
    GTEST_SKIP() << "no way to make a file read-only for root here";
  }

  app::AppState again;
  bool writable = app::ReadConfiguration(again);
  if (immutable) {
    flags = 0;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  close(fd);
  EXPECT_FALSE(writable);
  EXPECT_EQ(again.ModifyPassword, "TROUT     ");
  EXPECT_EQ(again.CurrentFile, log);
}

TEST(Configuration, MasterPasswordComesFromTheSetting) {
  unsetenv("CREELBOX_MASTER_PASSWORD");
  EXPECT_EQ(app::MasterPassword(), "TROUTLINE ");
  setenv("CREELBOX_MASTER_PASSWORD", "pike", 1);
  EXPECT_EQ(app::MasterPassword(), "pike      ");
  setenv("CREELBOX_MASTER_PASSWORD", "", 1);
  EXPECT_EQ(app::MasterPassword(), "");
  unsetenv("CREELBOX_MASTER_PASSWORD");
}

class SavingConfiguration : public testing_support::ScreenTest {};

TEST_F(SavingConfiguration, ShowsItsWindowForASecondOrUntilAKey) {
  namespace virt = tui::virt;
  TempDir tmp;
  app::AppState st;
  // Seen while the save waits: nothing scripted, so the wait runs its second.
  long start = virt::NowMs();
  ASSERT_TRUE(app::SaveConfiguration(app::SAVE_FULL, "/logs/A.DBF", st));
  EXPECT_GE(virt::NowMs() - start, 1000);
  EXPECT_LT(virt::NowMs() - start, 1200);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(ReadBytes("DBFV18.OVL").size(), 178u);

  // A key cuts the wait short and is used up.
  virt::Key('x');
  start = virt::NowMs();
  ASSERT_TRUE(app::SaveConfiguration(app::SAVE_FULL, "/logs/B.DBF", st));
  EXPECT_LT(virt::NowMs() - start, 500);
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST_F(SavingConfiguration, WindowIsCentredRedWithBlinkingText) {
  namespace virt = tui::virt;
  TempDir tmp;
  app::AppState st;
  // Stop inside the wait to look at the window: the script's end comes
  // before the second is up.
  virt::SetIdleLimitMs(100);
  EXPECT_THROW(app::SaveConfiguration(app::SAVE_FULL, "", st), tui::screen::ScriptExhausted);
  // 5 x 30 with its frame, centred: rows 11-15, columns 26-55.
  std::string middle = virt::RowText(13, 26, 30);
  std::size_t at = middle.find("Saving Configuration.....");
  ASSERT_NE(at, std::string::npos) << virt::ScreenDump();
  int col = 26;
  while (col < 56 && virt::CharAt(13, col) != 'S') ++col;
  EXPECT_EQ(virt::AttrAt(13, col), 0xCF);
  EXPECT_EQ(virt::AttrAt(12, 40), 0x4F);
  EXPECT_EQ(virt::RowText(11, 26, 1), "\u2554");
  EXPECT_EQ(ReadBytes("DBFV18.OVL").size(), 178u);
}

TEST_F(SavingConfiguration, PathTooLongToComeBackWholeIsSaid) {
  namespace virt = tui::virt;
  TempDir tmp;
  app::AppState st;
  std::string longPath = "/" + std::string(69, 'd');
  virt::Key(' ');          // ends the saving window
  virt::Key(virt::ENTER);  // answers the message
  ASSERT_TRUE(app::SaveConfiguration(app::SAVE_FULL, longPath, st));
  EXPECT_EQ(virt::Bells(), 1);
  EXPECT_EQ(virt::Pending(), 0u);
  virt::Key(' ');
  ASSERT_TRUE(app::SaveConfiguration(app::SAVE_FULL, longPath.substr(0, 64), st));
  EXPECT_EQ(virt::Bells(), 1) << "64 characters fit";
  virt::Key(' ');
  EXPECT_THROW(app::SaveConfiguration(app::SAVE_FULL, longPath, st), tui::screen::ScriptExhausted);
  EXPECT_NE(virt::ScreenDump().find("Current file not saved: its path is over 64 characters"),
            std::string::npos);
  EXPECT_EQ(Slice(ReadBytes("DBFV18.OVL"), 10, 64), std::string(64, ' ')) << "none is kept";
}
