// The sort command through the virtual screen: the panel, its choices and
// what the user is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "app/sortfile.h"
#include "app/tables.h"
#include "app/triprecord.h"
#include "main/dispatch.h"
#include "support/screen_test.h"
#include "tempdir.h"
#include "tui/screen_virtual.h"
#include "tui/tui_file.h"

namespace virt = tui::virt;
using app::TripField;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The three trips stand in the file as 3, 12, 7 fish, which is neither their order by fish nor by
// date. Sorting on either key therefore moves records, and a test can tell a sorted log from an
// untouched one.
class SortPanel : public testing_support::ScreenTest {
 protected:
  // Tests also call this in mid-test to get a fresh screen and the unsorted log back. The state
  // object is not rebuilt, it is only filled in again.
  void SetUp() override {
    ScreenTest::SetUp();
    std::string error;
    ASSERT_TRUE(
        app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error));
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.CurrentFile = (tmp.path() / "LAKE.DBF").string();
    std::vector<unsigned char> log;
    for (auto [date, fish] : {std::pair{"05-01-2024", 3}, {"01-02-2023", 12}, {"03-09-2024", 7}}) {
      app::TripRecord r = app::NewTripRecord(date);
      r.SetInt(TripField::FishCaught, std::int16_t(fish));
      log.insert(log.end(), r.Bytes.begin(), r.Bytes.end());
    }
    WriteBytes(state.CurrentFile, log);
    original = ReadBytes(state.CurrentFile);
  }
  // Reads the log from disk, so it shows what the sort really wrote. The loop takes whole records
  // only; a shorter tail would be left out.
  std::vector<int> Fish() {
    std::vector<int> out;
    auto b = ReadBytes(state.CurrentFile);
    for (std::size_t i = 0; i + app::TRIP_RECORD_SIZE <= b.size(); i += app::TRIP_RECORD_SIZE) {
      app::TripRecord r;
      std::copy(b.begin() + long(i), b.begin() + long(i) + app::TRIP_RECORD_SIZE, r.Bytes.begin());
      out.push_back(r.FishCaught());
    }
    return out;
  }
  bool Shows(const std::string& text) { return virt::ScreenDump().find(text) != std::string::npos; }
  TempDir tmp;
  app::AppState state;
  std::vector<unsigned char> original;
};

}  // namespace

TEST_F(SortPanel, ShowsEveryKeyByNameAndSortsOnTheChosenOne) {
  virt::Text("15");
  virt::Key(virt::TAB);
  virt::Text("2");
  // No Enter is scripted, so the command is still waiting in the panel when the keys run out. The
  // exception leaves the panel on the screen for the checks below.
  EXPECT_THROW(app::SortTripFile(state), tui::screen::ScriptExhausted);
  for (const char* text :
       {"Sort on key number 15", "Order 2", "1 ascending, 2 descending", "1  Trip date",
        "7  Water conditions", "15  Fish caught", "25  Day of the season"})
    EXPECT_TRUE(Shows(text)) << text << "\n" << virt::ScreenDump();

  SetUp();
  virt::Text("15");
  virt::Key(virt::TAB);
  virt::Text("2");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // the message after the sort
  EXPECT_EQ(app::SortTripFile(state), app::SortOutcome::Sorted);
  EXPECT_EQ(Fish(), (std::vector<int>{12, 7, 3}));
  EXPECT_EQ(state.SortChoice.KeyNumber, 15);
  EXPECT_EQ(state.SortChoice.Order, 2);
  EXPECT_EQ(tui::StackDepth(), 0);

  // The panel offers the last choice again; Enter takes it.
  virt::Text(
      "\x19"
      "1");  // Ctrl-Y clears the key field
  // Order is not typed again, so the 2 from the first sort must still stand. Newest first gives
  // 05-01-2024, 03-09-2024, 01-02-2023, that is 3, 7, 12 fish; ascending would leave the 12, 7, 3
  // already in the file.
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);
  EXPECT_EQ(app::SortTripFile(state), app::SortOutcome::Sorted);
  EXPECT_EQ(Fish(), (std::vector<int>{3, 7, 12})) << "by date, still descending";
  EXPECT_EQ(state.SortChoice.KeyNumber, 1);
}

TEST_F(SortPanel, EscLeavesTheLogAsItWasAndAKeyOutOfRangeIsRefused) {
  virt::Key(virt::ESC);
  EXPECT_EQ(app::SortTripFile(state), app::SortOutcome::Cancelled);
  EXPECT_EQ(ReadBytes(state.CurrentFile), original);
  EXPECT_EQ(tui::StackDepth(), 0);

  virt::Text("26");
  virt::Key(virt::ENTER);
  // The refused 26 does not end the command: it goes on asking for keys, which shows here as the
  // script running out.
  EXPECT_THROW(app::SortTripFile(state), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("Sort key must be a number from 1 to 25")) << virt::ScreenDump();
  EXPECT_EQ(ReadBytes(state.CurrentFile), original);
}

TEST_F(SortPanel, ABusyLogIsReportedAndNothingChanges) {
  // Declared at test level so that the lock is still held while the sort below tries to get the
  // log.
  tui::FileLock other;
  std::string error;
  ASSERT_TRUE(tui::LockFile(state.CurrentFile, other));
  virt::Text("15");
  virt::Key(virt::ENTER);
  EXPECT_THROW(app::SortTripFile(state), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows(std::string(app::FILE_IN_USE_MESSAGE).substr(0, 30))) << virt::ScreenDump();
  EXPECT_EQ(ReadBytes(state.CurrentFile), original);
}

TEST_F(SortPanel, TheMenuChoiceRunsTheCommand) {
  virt::Text("15");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);
  // Order is left alone here, and the result is 3, 7, 12, so the panel starts out ascending.
  app::RunChoice(state, 204);
  EXPECT_EQ(Fish(), (std::vector<int>{3, 7, 12}));
}

TEST_F(SortPanel, SaysHowManyTripsWereSortedByWhichKey) {
  struct Case {
    const char* key;
    const char* order;
    const char* said;
  } cases[] = {{"15", "1", "3 trips sorted by fish caught"},
               {"1", "2", "3 trips sorted by trip date, descending"},
               {"25", "1", "3 trips sorted by day of the season"}};
  for (const Case& c : cases) {
    SetUp();
    virt::Text(c.key);
    virt::Key(virt::TAB);
    virt::Text(c.order);
    virt::Key(virt::ENTER);
    // One Enter accepts the panel and none answers the message, so the message is still up when
    // the script ends.
    EXPECT_THROW(app::SortTripFile(state), tui::screen::ScriptExhausted);
    EXPECT_TRUE(Shows(c.said)) << c.said << "\n" << virt::ScreenDump();
    EXPECT_NE(ReadBytes(state.CurrentFile), original) << "sorted before it says so";
  }
}
