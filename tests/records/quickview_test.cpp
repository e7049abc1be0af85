// The quick view: paging with wrap-around, the titles and legend, the
// comments in display mode, help and the chart, and nothing written.
#include "records/quickview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tempdir.h"
#include "astro/chart.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen_virtual.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

// Trip n is dated 05-0n-2024 and says so in its comments.
std::vector<app::TripRecord> Trips(int count) {
  // Date, location and comments all carry the number n, so a test can tell from any of the three
  // which trip is on screen. The "0" put before the day keeps the date at ten characters only up
  // to n = 9.
  std::vector<app::TripRecord> trips;
  for (int n = 1; n <= count; ++n) {
    std::string day = "0" + std::to_string(n);
    trips.push_back(MakeTrip({{TripField::TripDate, "05-" + day + "-2024"},
                              {TripField::Location, "Lake number " + std::to_string(n)},
                              {TripField::Comments, "Trip " + std::to_string(n) + " comments"}}));
  }
  return trips;
}

class QuickViewTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.TodayDate = "06-15-2024";
    state.CurrentFile = (dir.path() / "LAKE.DBF").string();
  }
  void Log(int count) { testing_support::WriteLog(state.CurrentFile, Trips(count)); }
  // Runs the view until the script is used up, leaving its screen showing.
  void RunUntilIdle() {
    EXPECT_THROW(records::QuickFileView(state, astro::SolarLunarChart),
                 tui::screen::ScriptExhausted);
  }
  std::string Bottom() { return virt::RowText(25, 3, 35); }
  std::string Date() { return virt::RowText(2, 9, 10); }

  testing_support::TempDir dir;
  app::AppState state;
};

TEST_F(QuickViewTest, OpensOnTheFirstTripWithTitlesAndLegend) {
  Log(3);
  RunUntilIdle();
  EXPECT_EQ(virt::RowText(1, 31, 19), "[ Quick File View ]");
  EXPECT_EQ(Bottom(), "[ LAKE.DBF     Rec :    1 of    3 ]");
  EXPECT_EQ(virt::AttrAt(25, 15), 0x13);
  EXPECT_EQ(Date(), "05-01-2024");
  EXPECT_NE(virt::RowText(2).find("Lake number 1"), std::string::npos);
  EXPECT_EQ(virt::RowText(23, 4, 76),
            "PgDown - Next Record      Home - First Record      F1 - Help    ESC - Quit  ");
  EXPECT_EQ(virt::RowText(24, 4, 76),
            "  PgUp - Prev Record       End - Last Record       F10 - Solar/Lunar Chart  ");
  EXPECT_EQ(virt::AttrAt(23, 4), 0x1E);
  // "PgDown" fills columns 4 to 9, so column 11 is the dash, where the colour has already changed
  // from yellow to cyan.
  EXPECT_EQ(virt::AttrAt(23, 11), 0x13);
  // The comments in display mode, in cyan.
  EXPECT_EQ(virt::RowText(16, 4, 16), "Trip 1 comments ");
  EXPECT_EQ(virt::AttrAt(16, 4), 0x13);
}

TEST_F(QuickViewTest, PagingKeysWrapAround) {
  struct {
    const char* name;
    int count;
    std::vector<std::uint8_t> keys;
    int shown;
  } cases[] = {
      {"PgDn", 3, {virt::PGDN}, 2},
      {"PgUp on the first shows the last", 3, {virt::PGUP}, 3},
      {"PgDn on the last shows the first", 3, {virt::END, virt::PGDN}, 1},
      {"End", 3, {virt::END}, 3},
      {"Home", 3, {virt::PGDN, virt::PGDN, virt::HOME}, 1},
      {"PgUp twice from the first", 3, {virt::PGUP, virt::PGUP}, 2},
      {"one trip: PgDn", 1, {virt::PGDN}, 1},
      {"one trip: PgUp", 1, {virt::PGUP}, 1},
      {"one trip: End", 1, {virt::END}, 1},
      {"other keys do nothing", 3, {virt::DOWN, virt::F2, virt::INS}, 1},
      {"wheel down: one trip per notch", 3, {virt::WHEEL_DOWN, virt::WHEEL_DOWN}, 3},
      {"wheel up on the first shows the last", 3, {virt::WHEEL_UP}, 3},
      {"wheel down on the last shows the first", 3, {virt::END, virt::WHEEL_DOWN}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Log(c.count);
    for (std::uint8_t key : c.keys) virt::ExtKey(key);
    virt::Text("x");  // a character key does nothing either
    RunUntilIdle();
    std::string n = std::to_string(c.shown);
    EXPECT_EQ(Date(), "05-0" + n + "-2024");
    EXPECT_EQ(virt::RowText(25, 23, 5), "    " + n);
    EXPECT_EQ(virt::RowText(16, 4, 16), "Trip " + n + " comments ");
  }
}

// The bottom border: a long name is shortened with a mark, wide numbers get
// wide slots, and nothing reaches the clock's columns (71-78) or runs into a
// label.
TEST_F(QuickViewTest, TheBottomBorderFitsLongNamesAndWideNumbersBeforeTheClock) {
  struct Case {
    const char* name;
    long trips;  // more than 3: a sparse log of blank trips
    const char* bottom;
  } cases[] = {
      {"LAKE.DBF", 3, "[ LAKE.DBF     Rec :    1 of    3 ]"},
      {"BASS_TOURNAMENT_LOG_OF_THE_2027_SEASON_ON_LAKE_FORK_N.DBF", 3,
       "[ BASS_TOURNAMENT_LOG_~_ON_LAKE_FORK_N.DBF     Rec :    1 of    3 ]"},
      {"LAKE.DBF", 1000000, "[ LAKE.DBF     Rec :       1 of 1000000 ]"},
      {"BASS_TOURNAMENT_LOG_OF_THE_2027_SEASON_ON_LAKE_FORK_N.DBF", 1000000,
       "[ BASS_TOURNAMENT_L~_LAKE_FORK_N.DBF     Rec :       1 of 1000000 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.trips));
    SetUp();
    state.CurrentFile = (dir.path() / c.name).string();
    if (c.trips <= 3) {
      Log(int(c.trips));
    } else {
      std::ofstream(state.CurrentFile).close();
      std::filesystem::resize_file(state.CurrentFile, std::uintmax_t(c.trips) * 770);
    }
    RunUntilIdle();
    const std::string bottom = c.bottom;
    EXPECT_EQ(virt::RowText(25, 3, int(bottom.size())), bottom);
    EXPECT_LE(3 + int(bottom.size()) - 1, 69) << "the title reaches the clock";
    // Past the title only the frame (or the clock, when it ticks over it).
    EXPECT_EQ(virt::RowText(25, 3 + int(bottom.size()), 8), "════════");
    EXPECT_EQ(virt::CharAt(25, 80), 0xBC) << "the frame's corner";
  }
}

TEST_F(QuickViewTest, EscLeavesWithNothingWritten) {
  Log(2);
  // Comments with extra blanks are tidied on the screen, never in the file.
  std::vector<app::TripRecord> trips = Trips(2);
  trips[1].SetComments("  spaced    out  ");
  testing_support::WriteLog(state.CurrentFile, trips);
  auto before = testing_support::ReadBytes(state.CurrentFile);
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ESC);
  records::QuickFileView(state, astro::SolarLunarChart);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(testing_support::ReadBytes(state.CurrentFile), before);
}

TEST_F(QuickViewTest, TheMouseDoesNothing) {
  Log(3);
  virt::Click(23, 5);  // on "PgDown" in the legend
  virt::Click(1, 80);  // the frame's corner
  // A right button press is often a way to cancel; here the view has to stay open, which the stack
  // depth below confirms.
  virt::Mouse(tui::screen::MouseAction::Press, tui::screen::MouseButton::Right, 10, 10);
  RunUntilIdle();
  EXPECT_EQ(Date(), "05-01-2024");
  EXPECT_GT(tui::StackDepth(), 0);
}

TEST_F(QuickViewTest, HelpShowsItsTopicAndComesBackToTheSameTrip) {
  Log(3);
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::F1);
  // The script ends inside the help window, so the topic's text is still on screen.
  RunUntilIdle();
  EXPECT_NE(virt::ScreenDump().find("Quick look at trips"), std::string::npos)
      << virt::ScreenDump();
  SetUp();
  Log(3);
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::F1);
  // Esc closes only the help. The view below it goes on waiting for keys and shows trip 2, not the
  // first trip.
  virt::Key(virt::ESC);
  RunUntilIdle();
  EXPECT_EQ(Date(), "05-02-2024");
  EXPECT_EQ(Bottom(), "[ LAKE.DBF     Rec :    2 of    3 ]");
}

// Without a location the chart only gives its message; the view then shows
// the same trip again.
TEST_F(QuickViewTest, ChartWithoutALocationComesBackToTheSameTrip) {
  Log(3);
  // With an empty location there is nothing to work out a chart for, so F10 sounds one bell and
  // shows a message instead.
  state.CurrentLocation.clear();
  virt::ExtKey(virt::END);
  virt::ExtKey(virt::F10);
  RunUntilIdle();
  EXPECT_NE(virt::ScreenDump().find("You Must First Select a Geographic Location"),
            std::string::npos)
      << virt::ScreenDump();
  EXPECT_EQ(virt::Bells(), 1);
  SetUp();
  Log(3);
  virt::ExtKey(virt::END);
  virt::ExtKey(virt::F10);
  // Enter closes the message, and the view must still be on trip 3, which End had chosen.
  virt::Key(virt::ENTER);
  RunUntilIdle();
  EXPECT_EQ(Date(), "05-03-2024");
  EXPECT_EQ(Bottom(), "[ LAKE.DBF     Rec :    3 of    3 ]");
  // Asking for the chart must not fill in a location by itself.
  EXPECT_TRUE(state.CurrentLocation.empty());
}

// F10 on a trip whose stored date is no day of the calendar names the date
// and opens no chart (it would show another day).
TEST_F(QuickViewTest, F10OnADateThatIsNoDayShowsTheMessageAndNoChart) {
  struct Case {
    const char* date;
    const char* message;
  } cases[] = {{"13-45-1990", "13-45-1990 is an invalid Date!"},
               {"02-30-1990", "02-30-1990 is an invalid Date!"},
               {"          ", "Date2Julian: Year is less than 1583"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    auto prepare = [&] {
      SetUp();
      state.CurrentLocation = std::string("Lake Fork, TX") + std::string(7, ' ') + "TX" +
                              std::string(10, ' ') + "32.800" + std::string(9, ' ') + "95.500";
      testing_support::WriteLog(state.CurrentFile, {MakeTrip({{TripField::TripDate, c.date}})});
      virt::ExtKey(virt::F10);
    };
    prepare();
    RunUntilIdle();
    std::string dump = virt::ScreenDump();
    EXPECT_NE(dump.find(c.message), std::string::npos) << dump;
    prepare();
    virt::Key(virt::ENTER);  // the message
    RunUntilIdle();
    dump = virt::ScreenDump();
    EXPECT_EQ(dump.find("Feeding Times"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Quick File View"), std::string::npos) << dump;
  }
}

TEST_F(QuickViewTest, ChartIsForTheDateOfTheTripShown) {
  Log(3);
  // The location is laid out in columns: the name padded to 20 characters, "TX" at offset 20,
  // 32.800 at offset 32 and 95.500 at offset 47. The runs of blanks therefore have to keep their
  // lengths.
  state.CurrentLocation = std::string("Lake Fork, TX") + std::string(7, ' ') + "TX" +
                          std::string(10, ' ') + "32.800" + std::string(9, ' ') + "95.500";
  // Trip 2 is dated 05-02-2024, which differs both from the first trip's date and from TodayDate,
  // so a chart for either of those would not pass.
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::F10);
  RunUntilIdle();
  std::string dump = virt::ScreenDump();
  EXPECT_NE(dump.find("Feeding Times"), std::string::npos) << dump;
  EXPECT_NE(dump.find("05-02-2024"), std::string::npos) << dump;
}

TEST_F(QuickViewTest, ALogWithoutTripsDoesNotOpen) {
  testing_support::WriteLog(state.CurrentFile, {});
  virt::Key(virt::ENTER);
  records::QuickFileView(state, astro::SolarLunarChart);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Bells(), 1);
}

// F1 on Review > Quick look (help topic 1000 + choice 202) lists the view's
// keys: there is no F2, the comments are always shown under the fields.
TEST_F(QuickViewTest, MenuHelpListsOnlyTheKeysOfTheView) {
  ASSERT_NE(tui::ShowHelp(1202, state.HelpContext), 0);
  std::string dump = virt::ScreenDump();
  // The help text must not name F2 anywhere, since the view ignores that key.
  EXPECT_EQ(dump.find("F2"), std::string::npos) << dump;
  EXPECT_NE(dump.find("F10"), std::string::npos) << dump;
  EXPECT_NE(dump.find("comments"), std::string::npos) << dump;
}

}  // namespace
