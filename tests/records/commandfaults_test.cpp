// Every command that writes a file, run as a user runs it from the menu bar,
// with one step of its write failing as a full disk, a failing device or a
// file-size limit makes it fail: the files are as they were, no new file is
// left beside them, the command says what failed and why, and the same
// command works when the disk is well again.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/tables.h"
#include "app/tempdir.h"
#include "app/triprecord.h"
#include "main/dispatch.h"
#include "main/mainloop.h"
#include "phonebook/phonerecord.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/file_seam.h"
#include "tui/screen_virtual.h"

namespace {

namespace virt = tui::virt;
using app::Command;
using app::TripField;
using tui::fileseam::FileStep;
using Files = std::map<std::string, std::vector<unsigned char>>;

// Every file in the test's directory with its bytes.
Files FilesHere() {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator("."))
    files[e.path().filename().string()] = testing_support::ReadBytes(e.path());
  return files;
}

// The text with each run of blanks and line ends made one blank, so that a
// message wrapped inside its box reads as one line.
std::string Words(const std::string& text) {
  std::string out;
  bool blank = true;
  for (char c : text) {
    bool space = c == ' ' || c == '\n';
    if (space && !blank) out += ' ';
    if (!space) out += c;
    blank = space;
  }
  return out;
}

// The text of the message box on the screen, the box found from its OK
// button; empty when none shows.
std::string MessageText() {
  auto [row, col] = testing_support::Find("< OK >");
  if (row == 0) return {};
  int left = col, right = col;
  while (left > 1 && virt::CharAt(row, left) != 0xB3) --left;      // │
  while (right < 80 && virt::CharAt(row, right) != 0xB3) ++right;  // │
  int top = row;
  while (top > 1 && virt::CharAt(top, left) != 0xDA) --top;  // ┌
  std::string text;
  for (int r = top + 1; r < row - 1; ++r)
    text += virt::RowText(r, left + 1, right - left - 1) + " ";
  return Words(text);
}

// A place as the list of places holds it: name, region, latitude, longitude.
std::string Spot(const std::string& name, const std::string& region, const char* lat,
                 const char* lon) {
  std::string text(56, ' ');
  text.replace(0, name.size(), name);
  text.replace(20, 2, region);
  text.replace(32, 6, lat);
  text.replace(47, 6, lon);
  return text;
}

void PickFirstAndYes() {
  virt::Key(virt::ENTER);  // the first file listed
  virt::Key('Y');
}

// PgDn in the edit form writes the record back, changed or not: the trip
// deleted or changed is the first, so no other write comes before.
void DeleteFirstTrip() {
  virt::ExtKey(virt::F5);
  virt::Key('Y');
}

void ChangeFirstTrip() {
  for (int i = 0; i < 4; ++i) virt::Key(virt::TAB);  // to the water temperature
  virt::Key(tui::key::Ctrl('y'));
  virt::Text("90");
  virt::ExtKey(virt::PGDN);
}

void SortByDate() {
  virt::Text("1");
  virt::Key(virt::ENTER);
}

void ExportToNew() {
  virt::Text("NEW");
  virt::Key(virt::ENTER);
}

void ExportOverOut() {
  virt::Text("OUT");
  virt::Key(virt::ENTER);
  virt::Key('Y');
}

void ChangeSecondContact() {
  virt::ExtKey(virt::PGDN);
  virt::Text("Bob's Marina");
  virt::ExtKey(virt::PGDN);
}

void DeleteFirstContact() {
  virt::Alt('D');
  virt::Key('Y');
}

void NoKeys() {}

void SaveATrip() {
  virt::Key(virt::ENTER);  // today's date
  virt::Text("Lake Fork\r");
  virt::ExtKey(virt::PGDN);  // to the comments
  virt::ExtKey(virt::PGDN);  // save
}

void SetPassword() { virt::Text("walleye\r"); }

void WriteFeedingCalendar() {
  virt::Key('C');
  virt::Text("FEED");
  virt::Key(virt::ENTER);
  virt::Key('Y');  // replace the one there
}

void AddContact() {
  virt::Text("Dave");
  virt::ExtKey(virt::PGDN);
}

// A step of a write, failing for the file the command changes (and the new
// file beside it), or with `only` for the files whose name holds that text:
// the new file's lock rather than the old file's, the import's staging file.
struct Step {
  FileStep step;
  const char* only = "";
  const char* name = "";
};

const Step CREATE{FileStep::Create, "", "create"}, WRITE{FileStep::Write, "", "write"},
    SYNC{FileStep::Sync, "", "sync"}, RENAME{FileStep::Rename, "", "rename"},
    LOCK{FileStep::Lock, "", "lock"}, LOCK_NEW{FileStep::Lock, ".new-", "lock of the new file"},
    STAGE_CREATE{FileStep::Create, "/creelbox-", "create of the staging file"},
    STAGE_WRITE{FileStep::Write, "(deleted)", "write of the staging file"};

struct CommandCase {
  const char* name;
  Command command;
  void (*keys)();
  // The file it changes; NAME.extra: the copy of stray bytes after the last
  // whole record of NAME, which the command makes before it changes NAME.
  const char* file;
  std::vector<Step> steps;
  const char* message;      // its message when the write fails
  const char* lockMessage;  // when taking the file's lock fails
  bool locksFirst;          // the lock is taken as the command opens, before any key
};

const std::vector<CommandCase>& Cases() {
  static const std::vector<CommandCase> cases = {
      {"trip save",
       Command::LogNewTrips,
       SaveATrip,
       "LAKE.DBF",
       {WRITE, SYNC, LOCK},
       "Trip not saved: cannot write \"LAKE.DBF\" (",
       "Trip not saved: cannot write \"LAKE.DBF\" (",
       false},
      {"trip save after stray bytes",
       Command::LogNewTrips,
       SaveATrip,
       "LAKE.DBF.extra",
       {CREATE, WRITE, SYNC},
       "bytes that are not a whole trip, and they cannot be kept (",
       "",
       false},
      {"sort",
       Command::SortLog,
       SortByDate,
       "LAKE.DBF",
       {CREATE, WRITE, SYNC, RENAME, LOCK, LOCK_NEW},
       "File not sorted (",
       "File not sorted (",
       false},
      {"delete",
       Command::EditTrips,
       DeleteFirstTrip,
       "LAKE.DBF",
       {CREATE, WRITE, SYNC, RENAME, LOCK, LOCK_NEW},
       "Record not deleted (",
       "Data File \"LAKE.DBF\" cannot be opened",
       true},
      {"edit write-back",
       Command::EditTrips,
       ChangeFirstTrip,
       "LAKE.DBF",
       {WRITE, SYNC, LOCK},
       "Record 1 not saved: cannot write \"LAKE.DBF\" (",
       "Data File \"LAKE.DBF\" cannot be opened",
       true},
      {"CSV import",
       Command::ImportCsv,
       PickFirstAndYes,
       "LAKE.DBF",
       {CREATE, WRITE, SYNC, RENAME, LOCK, LOCK_NEW},
       "Cannot write \"LAKE.DBF\" (",
       "Cannot write \"LAKE.DBF\" (",
       false},
      {"CSV import staging",
       Command::ImportCsv,
       PickFirstAndYes,
       "LAKE.DBF",
       {STAGE_CREATE, STAGE_WRITE},
       "Cannot stage the trips beside \"LAKE.DBF\" (",
       "",
       false},
      {"CSV export",
       Command::ExportCsv,
       ExportOverOut,
       "OUT.CSV",
       {CREATE, WRITE, SYNC, RENAME},
       "Cannot write \"OUT.CSV\" (",
       "",
       false},
      {"CSV export to a new name",
       Command::ExportCsv,
       ExportToNew,
       "NEW.CSV",
       {CREATE, WRITE, SYNC, RENAME},
       "Cannot write \"NEW.CSV\" (",
       "",
       false},
      {"settings",
       Command::SaveSettings,
       NoKeys,
       "DBFV18.OVL",
       {CREATE, WRITE, SYNC, RENAME},
       "Settings not saved: DBFV18.OVL cannot be written (",
       "",
       false},
      {"password",
       Command::EditPassword,
       SetPassword,
       "DBFV18.OVL",
       {CREATE, WRITE, SYNC, RENAME},
       "Settings not saved: DBFV18.OVL cannot be written (",
       "",
       false},
      {"calendar file",
       Command::SolarLunarChart,
       WriteFeedingCalendar,
       "FEED.ics",
       {CREATE, WRITE, SYNC, RENAME},
       "Cannot write \"FEED.ics\" (",
       "",
       false},
      {"phone add",
       Command::AddContacts,
       AddContact,
       "DBFV3.OVL",
       {WRITE, SYNC, LOCK},
       "Entry not saved: cannot write \"DBFV3.OVL\" (",
       "The Phone Book \"DBFV3.OVL\" cannot be opened: ",
       true},
      {"phone change",
       Command::ChangeContacts,
       ChangeSecondContact,
       "DBFV3.OVL",
       {WRITE, SYNC, LOCK},
       "Entry not saved: cannot write \"DBFV3.OVL\" (",
       "The Phone Book \"DBFV3.OVL\" cannot be opened: ",
       true},
      {"phone delete",
       Command::ChangeContacts,
       DeleteFirstContact,
       "DBFV3.OVL",
       {CREATE, WRITE, SYNC, RENAME, LOCK, LOCK_NEW},
       "Not deleted: cannot write \"DBFV3.OVL\" (",
       "The Phone Book \"DBFV3.OVL\" cannot be opened: ",
       true},
      {"phone sort after stray bytes",
       Command::SortContacts,
       NoKeys,
       "DBFV3.OVL.extra",
       {CREATE, WRITE, SYNC},
       "bytes that are not a whole entry, and they cannot be kept (",
       "",
       false},
      {"phone sort",
       Command::SortContacts,
       NoKeys,
       "DBFV3.OVL",
       {CREATE, WRITE, SYNC, RENAME, LOCK, LOCK_NEW},
       "Not sorted: cannot write \"DBFV3.OVL\" (",
       "The Phone Book \"DBFV3.OVL\" cannot be opened: ",
       true},
  };
  return cases;
}

class CommandFaults : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    app::RegisterHotKeys();
    state = app::AppState{};
    std::string error;
    ASSERT_TRUE(
        app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error));
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.TodayDate = "06-15-2024";
    state.CurrentFile = (dir.path() / "LAKE.DBF").string();
    state.LocationFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
    state.ZoneFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ";
    state.CurrentLocation = Spot("Chicago", "IL", " 41.85", " 87.65");
  }
  // The files every command finds: a log of three trips out of date order,
  // a phone book of three contacts out of name order, the settings, a CSV
  // of two trips to import, an earlier export and an earlier calendar file;
  // stray bytes after the file `changed` names with .extra.
  void MakeFiles(const std::string& changed) {
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e);
    std::vector<app::TripRecord> trips;
    for (const char* date : {"05-01-2024", "01-02-2023", "03-09-2024"})
      trips.push_back(testing_support::MakeTrip({{TripField::TripDate, std::string(date)},
                                                 {TripField::WaterTemp, 61.0},
                                                 {TripField::Location, std::string("Lake")}}));
    testing_support::WriteLog("LAKE.DBF", trips);
    std::vector<unsigned char> phone;
    for (const char* name : {"Carol", "Alice", "Bob"}) {
      phonebook::PhoneRecord r;
      r.PhoneName = name;
      r.FormAction = phonebook::ACTION_SAVE;
      std::vector<unsigned char> entry(phonebook::PHONE_RECORD_SIZE);
      phonebook::EncodePhoneRecord(r, entry.data());
      phone.insert(phone.end(), entry.begin(), entry.end());
    }
    testing_support::WriteBytes("DBFV3.OVL", phone);
    testing_support::WriteBytes("DBFV18.OVL", std::vector<unsigned char>(256, ' '));
    testing_support::WriteText("IN.CSV", "TripDate,FishCaught\r\n06-22-1990,5\r\n06-23-1990,7\r\n");
    testing_support::WriteText("OUT.CSV", "an earlier export\r\n");
    testing_support::WriteText("FEED.ics", "an earlier calendar\r\n");
    if (std::size_t dot = changed.rfind(".extra"); dot != std::string::npos) {
      std::ofstream(changed.substr(0, dot), std::ios::binary | std::ios::app) << "stray";
    }
  }
  // Runs the command with its keys until it waits for a key no script gives.
  void Run(const CommandCase& c, bool keys = true) {
    SetUp();
    if (keys) c.keys();
    try {
      app::RunCommand(state, c.command);
    } catch (const tui::screen::ScriptExhausted&) {
      // waiting for a key: the screen shows where it stands
    }
  }

  testing_support::TempDir dir;
  app::AppState state;
};

TEST_F(CommandFaults, AFailedWriteKeepsEveryFileAndSaysWhy) {
  const std::pair<int, const char*> errors[] = {
      {ENOSPC, "No space left on device"}, {EIO, "Input/output error"}, {EFBIG, "File too large"}};
  int cases = 0;
  for (const CommandCase& c : Cases()) {
    for (const Step& step : c.steps) {
      for (const auto& [error, why] : errors) {
        SCOPED_TRACE(std::string(c.name) + ", " + step.name + ": " + why);
        MakeFiles(c.file);
        const Files before = FilesHere();
        const std::string within = *step.only ? step.only : c.file;
        {
          tui::fileseam::ScopedFileFault fault([&](FileStep at, const std::string& path) {
            return at == step.step && path.find(within) != std::string::npos ? error : 0;
          });
          // A lock refused or stray bytes not kept as the command opens are
          // said before any key: keys typed ahead would only close the message.
          const bool atOpen = (step.step == FileStep::Lock && !*step.only && c.locksFirst) ||
                              std::string(c.file).find(".extra") != std::string::npos;
          Run(c, !atOpen);
        }
        ++cases;
        EXPECT_TRUE(FilesHere() == before) << "a file changed, or a new one was left beside it";
        EXPECT_STREQ(tui::ReplaceInProgress(), "");
        const std::string said = MessageText();
        const char* expected =
            step.step == FileStep::Lock && !*step.only ? c.lockMessage : c.message;
        EXPECT_NE(said.find(expected), std::string::npos) << said << "\n" << virt::ScreenDump();
        EXPECT_NE(said.find(why), std::string::npos) << said;
        // The disk well again, the same keys do what they are for.
        Run(c);
        const Files after = FilesHere();
        const bool made = !before.count(c.file);
        EXPECT_EQ(after.size(), before.size() + made);
        EXPECT_TRUE(after.count(c.file) && (made || after.at(c.file) != before.at(c.file)))
            << "the command did nothing afterwards\n"
            << virt::ScreenDump();
      }
    }
  }
  EXPECT_EQ(cases, 210);
}

}  // namespace
