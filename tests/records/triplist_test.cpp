// The Find trips panel and the trip list on the virtual screen: conditions
// typed and stepped, no trip found, the list's paging limits and column
// sets, and the quick view over the trips found.
#include "records/triplist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tempdir.h"
#include "astro/chart.h"
#include "records/csvcommands.h"
#include "records/fieldchooser.h"
#include "records/findtrips.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/screen_virtual.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using testing_support::MakeTrip;

constexpr int LIST_COL = 4;  // the list window's first column inside its frame

// Trip n (from 1) on day n of June or July, at Lake Fork when n is odd.
std::vector<app::TripRecord> Trips(int count) {
  std::vector<app::TripRecord> trips;
  for (int n = 1; n <= count; ++n) {
    // Days wrap after 28, so trip 29 falls on day 01 again and a log of 45 trips still holds valid
    // dates in both months.
    std::string day = std::to_string((n - 1) % 28 + 1);
    if (day.size() < 2) day = "0" + day;
    // Every third trip goes to July: trip 2 is 06-02-2024 and trip 3 is 07-03-2024. The fish
    // caught are n % 10, so trip 9 has 9, trip 10 has none and trip 11 has 1; the totals expected
    // further down rest on this.
    trips.push_back(MakeTrip({{TripField::TripDate, (n % 3 ? "06-" : "07-") + day + "-2024"},
                              {TripField::Location, n % 2 ? "Lake Fork" : "Toledo Bend"},
                              {TripField::Species, "Bass " + std::to_string(n)},
                              {TripField::FishCaught, double(n % 10)},
                              {TripField::BestLure, "Lure " + std::to_string(n)},
                              {TripField::Comments, "Trip " + std::to_string(n) + " comments"}}));
  }
  return trips;
}

// A test queues its whole script of keys and clicks first and only then runs the command. When the
// script runs out the command is cut off by an exception with its windows still drawn, and the
// test reads that screen.
class TripListTest : public testing_support::ScreenTest {
 protected:
  // Also called in the middle of a test to begin a new case. It replaces both the state and the
  // tools, so the conditions of the case before are gone, and a hook such as ShowChart has to be
  // set again after it.
  void SetUp() override {
    ScreenTest::SetUp();
    state = app::AppState();
    tools = records::TripListTools();
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    state.ResourceFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    state.TodayDate = "06-15-2024";
    state.CurrentFile = (dir.path() / "LAKE.DBF").string();
  }
  // Needs SetUp first, which names the file. A later call in the same test writes the log anew for
  // the next case.
  void Log(int count) { testing_support::WriteLog(state.CurrentFile, Trips(count)); }
  // Runs the command until the queued script is spent. The limit of 1000 runs ends the loop if the
  // command keeps returning without taking a key; the check on Pending after the loop then fails
  // the test.
  void RunUntilIdle() {
    // Keys that leave the command start it again, until the script is used up.
    for (int runs = 0; runs < 1000; ++runs) {
      // The exception comes when the command waits for a key and none is left. It is the usual end
      // of a test, and it skips the stack check because the windows are still open then.
      try {
        records::FindTripsCommand(state, tools);
      } catch (const tui::screen::ScriptExhausted&) {
        break;
      }
      EXPECT_EQ(tui::StackDepth(), 0);  // every window it opened is closed
      // When the last key itself made the command return, it is not started again, so the screen
      // stays as the command left it.
      if (virt::Pending() == 0) break;
    }
    EXPECT_EQ(virt::Pending(), 0u);
  }
  // "Lake Fork" in row 1 (Location contains), "June" in row 2 (Date month is).
  void TypeLakeForkInJune() {
    // A letter picks the field, and two Tabs pass over the test to the value, which leaves
    // Location on "contains". Two more Tabs lead from the value to the field of the next row.
    virt::Text("L");
    virt::Key(virt::TAB);
    virt::Key(virt::TAB);
    virt::Text("Lake Fork");
    virt::Key(virt::TAB);
    virt::Key(virt::TAB);
    virt::Text("D");
    virt::Key(virt::TAB);
    // Date starts on "from..to"; one Space steps it to "month is".
    virt::Key(virt::SPACE);
    virt::Key(virt::TAB);
    virt::Text("June");
  }
  // The record numbers on the list's lines, top to bottom.
  std::vector<int> Numbers() {
    std::vector<int> out;
    // The list has twenty lines, on screen rows 4 to 23, each opening with a record number seven
    // columns wide. Blank rows are skipped because stoi throws on them, so a short list gives a
    // short vector. The list must be on top: other text in these columns would make stoi throw
    // too.
    for (int row = 4; row <= 23; ++row) {
      std::string text = virt::RowText(row, LIST_COL, 7);
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      out.push_back(std::stoi(text));
    }
    return out;
  }
  std::string Dump() { return virt::ScreenDump(); }

  testing_support::TempDir dir;
  app::AppState state;
  records::TripListTools tools;
};

TEST_F(TripListTest, LakeForkInJuneListsTheTripsFoundWithTheCountOnTheFrame) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  RunUntilIdle();
  // Odd trips not in July (every third): 1, 5, 7, 11.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 5, 7, 11})) << Dump();
  // The frame gives the trips found against the whole log, while the numbers on the lines are
  // places in the log and so have gaps.
  EXPECT_NE(Dump().find("[ LAKE.DBF: 4 of 12 trips ]"), std::string::npos) << Dump();
  EXPECT_NE(virt::RowText(4).find("06-01-2024 Lake Fork"), std::string::npos) << Dump();
  // The first trip is selected.
  EXPECT_EQ(virt::AttrAt(4, 12), 0x30);
  // The second line keeps the unselected attribute, which shows that the highlight covers one line
  // and not the whole list.
  EXPECT_EQ(virt::AttrAt(5, 12), 0x1B);
}

TEST_F(TripListTest, TheConditionsAreKeptForTheRun) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::Key(virt::ESC);  // back to the panel
  virt::Key(virt::ESC);  // leaves it
  records::FindTripsCommand(state, tools);
  EXPECT_EQ(tui::StackDepth(), 0);
  ScreenTest::SetUp();  // the screen afresh, the state of the run kept
  // Enter alone, with nothing typed, has to find the same four trips. The fixture's own SetUp
  // would have replaced the state and tools, and this Enter would have listed all twelve.
  virt::Key(virt::ENTER);
  RunUntilIdle();
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 5, 7, 11})) << Dump();
}

TEST_F(TripListTest, NoTripFoundSaysSoAndTheConditionsStay) {
  Log(4);
  // A letter goes to the next field that starts with it, and Sky comes before Species, so S is
  // needed twice.
  virt::Text("S");  // Sky
  virt::Text("S");  // Species
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  virt::Text("Trout");
  virt::Key(virt::ENTER);
  RunUntilIdle();
  EXPECT_NE(Dump().find("No trip in LAKE.DBF meets these conditions"), std::string::npos) << Dump();
  // The script ends while the message is waiting, so this half sees the message and its single
  // bell. The second half answers it with one more Enter and lands back on the panel.
  EXPECT_EQ(virt::Bells(), 1);
  SetUp();
  Log(4);
  virt::Text("SS");
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  virt::Text("Trout");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // the message's OK
  RunUntilIdle();
  EXPECT_NE(Dump().find("Species"), std::string::npos) << Dump();
  EXPECT_NE(Dump().find("Trout"), std::string::npos) << Dump();
  EXPECT_NE(Dump().find("Find the trips that meet"), std::string::npos) << Dump();
}

TEST_F(TripListTest, AConditionThatCannotBeReadIsNamed) {
  Log(4);
  virt::Text("D");  // Date, from..to
  // The same letter again moves on from Date to Depth, a number field, for which "deep" cannot be
  // a value.
  virt::Text("D");  // Depth
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  virt::Text("deep");
  // The value is typed without complaint and judged on Enter; the message then gives the number of
  // the row and quotes the text.
  virt::Key(virt::ENTER);
  RunUntilIdle();
  EXPECT_NE(Dump().find("Condition 1: \"deep\" is not a number"), std::string::npos) << Dump();
}

TEST_F(TripListTest, StepsThroughFieldsAndTheTestsThatFitThem) {
  Log(2);
  // An unused row stands on (none), the entry before Date, so Left from there goes round to the
  // last field.
  virt::ExtKey(virt::RIGHT);  // Date
  virt::ExtKey(virt::RIGHT);  // Location
  virt::Key(virt::TAB);
  virt::Key(virt::SPACE);  // equals
  virt::Key(virt::SPACE);  // starts with
  RunUntilIdle();
  std::string dump = Dump();
  // The field name is padded to 19 columns before the test, so the spaces in the text looked for
  // are part of the layout.
  EXPECT_NE(dump.find("Location           starts with"), std::string::npos) << dump;
  SetUp();
  Log(2);
  virt::ExtKey(virt::LEFT);  // from (none) back to the last field
  virt::Key(virt::TAB);
  // With "from..to" as its only test, Space has nowhere to step and the row must still show it.
  virt::Key(virt::SPACE);  // a number has one test
  RunUntilIdle();
  EXPECT_NE(Dump().find("Penalty points     from..to"), std::string::npos) << Dump();
}

TEST_F(TripListTest, SpaceOnAFieldListsTheFieldsToChooseFrom) {
  Log(12);
  virt::Key(virt::SPACE);
  RunUntilIdle();
  std::string dump = Dump();
  EXPECT_NE(dump.find("Water temperature"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Penalty points"), std::string::npos) << dump;
  // Down to Location, Enter takes it; then the rest of Lake Fork in June.
  SetUp();
  Log(12);
  virt::Key(virt::SPACE);
  // The list opens on (none), the row's present field, so two Downs pass Date and reach Location.
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  virt::Text("Lake Fork");
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  virt::Key(virt::SPACE);
  virt::Text("d");  // Date in the list
  virt::Key(virt::ENTER);
  virt::Key(virt::TAB);
  virt::Key(virt::SPACE);
  virt::Key(virt::TAB);
  // The month can be given by number as well as by name: 6 has to find the same trips as "June"
  // does.
  virt::Text("6");
  virt::Key(virt::ENTER);
  RunUntilIdle();
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 5, 7, 11})) << Dump();
  // Esc in the list of fields keeps the field as it was.
  SetUp();
  Log(12);
  virt::Text("L");
  virt::Key(virt::SPACE);
  // Moves off Location before Esc, so that a list which took the entry under the cursor would
  // change the row and fail the test.
  virt::ExtKey(virt::END);
  virt::Key(virt::ESC);
  RunUntilIdle();
  EXPECT_NE(Dump().find("1. Location"), std::string::npos) << Dump();
}

// Entries 0 to 28 stand in columns of 15, so Right adds 15 and Left takes it away: 3 goes to 18
// and back. From 20, Right would give 35 and stops at the last entry, 28. Left in the first column
// and Up on entry 0 stay where they are.
TEST(FieldChooser, MovesInTwoColumns) {
  struct {
    int entry, event, to;
  } cases[] = {
      {0, tui::EV_UP, 0},     {0, tui::EV_DOWN, 1},    {28, tui::EV_DOWN, 28},
      {3, tui::EV_RIGHT, 18}, {20, tui::EV_RIGHT, 28}, {18, tui::EV_LEFT, 3},
      {3, tui::EV_LEFT, 3},   {10, tui::EV_HOME, 0},   {10, tui::EV_END, 28},
  };
  for (const auto& c : cases)
    EXPECT_EQ(records::FieldEntryAfterEvent(c.entry, c.event), c.to) << c.entry << " " << c.event;
}

// A page is 20 lines and PgDn moves 19, so the last line of one page is the first of the next: 1,
// then 20, then 39, which is held at 26 because 45 - 20 + 1 = 26 is the last top that fills the
// page.
TEST_F(TripListTest, NoConditionListsEveryTripAndPagesWithinLimits) {
  Log(45);
  struct {
    const char* name;
    std::vector<std::uint8_t> keys;
    int first;
  } cases[] = {
      {"opens at the top", {}, 1},
      {"PgDn keeps one trip in sight", {virt::PGDN}, 20},
      {"PgDn to the last page", {virt::PGDN, virt::PGDN, virt::PGDN}, 26},
      {"End", {virt::END}, 26},
      {"PgUp at the top", {virt::PGUP}, 1},
      {"Home after End", {virt::END, virt::HOME}, 1},
      {"Down to the 21st scrolls one", {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Log(45);
    virt::Key(virt::ENTER);
    for (std::uint8_t key : c.keys) virt::ExtKey(key);
    // This case needs twenty Downs, so its key list is left empty and it is told from the opening
    // case by the first trip expected. Nineteen Downs reach the bottom line and the twentieth
    // scrolls by one.
    if (c.keys.empty() && c.first == 2)
      for (int i = 0; i < 20; ++i) virt::ExtKey(virt::DOWN);
    RunUntilIdle();
    std::vector<int> numbers = Numbers();
    // Stops the test on a list that is not a full page, since front and back of an empty vector
    // are undefined.
    ASSERT_EQ(numbers.size(), 20u) << Dump();
    EXPECT_EQ(numbers.front(), c.first);
    EXPECT_EQ(numbers.back(), c.first + 19);
  }
  EXPECT_NE(Dump().find("45 of 45 trips"), std::string::npos) << Dump();
}

TEST_F(TripListTest, LeftAndRightMoveThroughTheColumnSets) {
  for (int view = 0; view < records::TRIP_LIST_VIEWS; ++view) {
    SCOPED_TRACE(view);
    SetUp();
    Log(3);
    virt::Key(virt::ENTER);
    for (int i = 0; i < view; ++i) virt::ExtKey(virt::RIGHT);
    virt::ExtKey(virt::RIGHT);  // past the last set: stays
    virt::ExtKey(virt::LEFT);
    RunUntilIdle();
    // One Right and one Left cancel out except on the last set, where Right stays put and Left
    // then goes back one.
    int shown = view < records::TRIP_LIST_VIEWS - 1 ? view : view - 1;
    EXPECT_EQ(virt::RowText(2, LIST_COL, records::TRIP_LIST_WIDTH), records::TripListHeader(shown));
    EXPECT_EQ(records::TripListHeader(view).size(), std::size_t(records::TRIP_LIST_WIDTH));
  }
  app::TripRecord rec = Trips(3)[1];
  // The line holds the number in 7 columns, a blank, the date in 10, a blank and then the lure.
  // The first 38 columns cover these and the padding after the lure.
  EXPECT_EQ(records::TripListLine(2, rec, 2).substr(0, 38),
            "      2 06-02-2024 Lure 2             ");
}

TEST_F(TripListTest, EnterThenPgDnStaysInsideTheTripsFound) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::DOWN);  // trip 5
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::PGDN);  // trip 7
  virt::ExtKey(virt::PGDN);  // trip 11
  virt::ExtKey(virt::PGDN);  // round to trip 1
  RunUntilIdle();
  std::string dump = Dump();
  EXPECT_EQ(virt::RowText(2, 9, 10), "06-01-2024") << dump;
  // Rec counts within the whole log and Found within the trips found. Paging steps through 1, 5, 7
  // and 11 and goes round at either end, so the trips between them never come up.
  EXPECT_NE(dump.find("Rec :    1 of   12"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Found 1 of 4"), std::string::npos) << dump;
  SetUp();
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::PGUP);  // trip 1
  virt::ExtKey(virt::PGUP);  // round to trip 11
  RunUntilIdle();
  EXPECT_NE(Dump().find("Rec :   11 of   12"), std::string::npos) << Dump();
  EXPECT_NE(Dump().find("Trip 11 comments"), std::string::npos) << Dump();
}

// Top and Selected count from 0 and a page is 20 lines, so with 50 trips Top ends at 30 and
// Selected at 49. PgDn adds 19 to both and then limits each: from 25 and 40 it gives 30 and 49.
// The wheel moves Top by 3 and shifts the selection only as far as the page demands: from 1 and
// 20, wheel up gives Top 0, whose last line is 19.
TEST_F(TripListTest, MovementKeepsTheSelectionOnThePage) {
  using records::MoveTripList;
  using records::TripListView;
  struct {
    const char* name;
    TripListView from;
    int event;
    long count;
    long top, selected;
  } cases[] = {
      {"Up at the top", {0, 0, 0}, tui::EV_UP, 50, 0, 0},
      {"Down below the page scrolls", {0, 19, 0}, tui::EV_DOWN, 50, 1, 20},
      {"Down at the last trip", {30, 49, 0}, tui::EV_DOWN, 50, 30, 49},
      {"PgDn moves both", {0, 3, 0}, tui::EV_PGDN, 50, 19, 22},
      {"PgDn near the end", {25, 40, 0}, tui::EV_PGDN, 50, 30, 49},
      {"PgUp near the top", {5, 10, 0}, tui::EV_PGUP, 50, 0, 0},
      {"End", {0, 0, 0}, tui::EV_END, 50, 30, 49},
      {"a short list never scrolls", {0, 2, 0}, tui::EV_PGDN, 5, 0, 4},
      {"one trip", {0, 0, 0}, tui::EV_END, 1, 0, 0},
      {"the wheel scrolls three lines", {0, 0, 0}, tui::EV_WHEEL_DOWN, 50, 3, 3},
      {"the selection stays on the page", {3, 10, 0}, tui::EV_WHEEL_DOWN, 50, 6, 10},
      {"the wheel at the end", {30, 40, 0}, tui::EV_WHEEL_DOWN, 50, 30, 40},
      {"the wheel up at the top", {1, 20, 0}, tui::EV_WHEEL_UP, 50, 0, 19},
      {"the wheel over a short list", {0, 4, 0}, tui::EV_WHEEL_DOWN, 5, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TripListView v = MoveTripList(c.from, c.event, c.count);
    EXPECT_EQ(v.Top, c.top);
    EXPECT_EQ(v.Selected, c.selected);
  }
}

TEST_F(TripListTest, TheWheelScrollsAndAClickSelects) {
  Log(45);
  virt::Key(virt::ENTER);
  virt::Wheel(false);
  virt::Wheel(false);
  virt::Click(9, 20);  // the sixth line: trip 12
  RunUntilIdle();
  // Two wheel turns scroll six lines, which puts trip 7 on row 4 and trip 12 on row 9.
  EXPECT_EQ(Numbers().front(), 7) << Dump();
  EXPECT_EQ(virt::AttrAt(9, 12), 0x30) << Dump();
  // The wheel had carried the selection along to the top line; the click must take it away from
  // there.
  EXPECT_EQ(virt::AttrAt(4, 12), 0x1B) << Dump();
  SetUp();
  Log(45);
  virt::Key(virt::ENTER);
  virt::Click(9, 20);
  virt::Key(virt::ENTER);  // the quick view opens on the trip clicked
  RunUntilIdle();
  EXPECT_NE(Dump().find("Trip 6 comments"), std::string::npos) << Dump();
  EXPECT_NE(Dump().find("[ Found  6 of 45 ]"), std::string::npos) << Dump();
}

TEST_F(TripListTest, F10ShowsTheChartOfTheSelectedTripAndF1ItsHelp) {
  Log(12);
  tools.ShowChart = astro::SolarLunarChart;
  // The pieces are padded to fixed places: they start at offsets 0, 20, 32 and 47 of the string. A
  // change in the length of one needs its blanks changed to match.
  state.CurrentLocation = std::string("Lake Fork, TX") + std::string(7, ' ') + "TX" +
                          std::string(10, ' ') + "32.800" + std::string(9, ' ') + "95.500";
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::F10);
  RunUntilIdle();
  EXPECT_NE(Dump().find("Feeding Times"), std::string::npos) << Dump();
  // The date of trip 2, the selected one, and not TodayDate, which is 06-15-2024.
  EXPECT_NE(Dump().find("06-02-2024"), std::string::npos) << Dump();
  SetUp();
  Log(12);
  virt::Key(virt::ENTER);
  virt::ExtKey(virt::F1);
  RunUntilIdle();
  EXPECT_NE(Dump().find("The trips found"), std::string::npos) << Dump();
}

TEST_F(TripListTest, PrintsTheTripsFoundThroughThePrintLayer) {
  Log(12);
  std::vector<std::uint32_t> printed;
  // Stands in for the printer and keeps the places it is handed, so the test sees what would be
  // printed without printing.
  tools.PrintRecords = [&](const std::string&, const std::vector<std::uint32_t>& places) {
    printed = places;
  };
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::Text("p");
  RunUntilIdle();
  // Places count from 0 where the list shows numbers from 1, so trips 1, 5, 7 and 11 arrive as 0,
  // 4, 6 and 10, in log order.
  EXPECT_EQ(printed, (std::vector<std::uint32_t>{0, 4, 6, 10}));
}

TEST_F(TripListTest, ExportsTheTripsFoundToCsv) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::Text("e");
  virt::Text("FOUND");
  virt::Key(virt::ENTER);  // the name in the picker
  RunUntilIdle();
  EXPECT_NE(Dump().find("4 trips written to \"FOUND.CSV\""), std::string::npos) << Dump();
  std::string csv;
  long trips = 0;
  const std::vector<std::uint32_t> places = {0, 4, 6, 10};
  // The expected text comes from the same CSV routine, given the places directly. The test
  // therefore checks which trips are exported and that the file holds them byte for byte, not the
  // CSV format itself.
  ASSERT_TRUE(records::TripLogCsv(state.CurrentFile, csv, trips, &places));
  std::ifstream in(dir.path() / "FOUND.CSV", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);
}

TEST_F(TripListTest, SummaryOfTheTripsFound) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::Text("S");
  RunUntilIdle();
  std::string dump = Dump();
  // Trips 1, 5, 7 and 11 caught 1 + 5 + 7 + 1 fish.
  EXPECT_NE(dump.find("Number of Trips :  4"), std::string::npos) << dump;
  // The whole log of 12 trips would give 48 fish, so a summary that ignored the conditions would
  // show here.
  EXPECT_NE(dump.find("Total Fish Caught :  14"), std::string::npos) << dump;
  EXPECT_NE(dump.find("LAKE.DBF (found)"), std::string::npos) << dump;
}

TEST_F(TripListTest, WhatWorkedOnTheTripsFound) {
  Log(12);
  TypeLakeForkInJune();
  virt::Key(virt::ENTER);
  virt::Text("w");
  RunUntilIdle();
  std::string dump = Dump();
  EXPECT_NE(dump.find("4 trips, 14 fish"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Lure 7"), std::string::npos) << dump;
  // Trip 2 was at Toledo Bend, so its lure must not appear. The blank after the 2 ends the name,
  // so a longer number starting with 2 would not count as a match.
  EXPECT_EQ(dump.find("Lure 2 "), std::string::npos) << dump;
}

// Seeded random keys, clicks and wheel turns over the panel, the field list,
// the trip list and everything it opens: nothing may fault or throw but the
// end of the script.
TEST_F(TripListTest, RandomKeysAndClicksNeverBreakIt) {
  const std::vector<std::uint8_t> chars = {'l', 'd',       's',         'w',       'p',
                                           'e', 'L',       'S',         '6',       'J',
                                           ' ', virt::TAB, virt::ENTER, virt::ESC, virt::BACKSPACE};
  const std::vector<std::uint8_t> scans = {virt::UP,   virt::DOWN, virt::LEFT, virt::RIGHT,
                                           virt::PGUP, virt::PGDN, virt::HOME, virt::END,
                                           virt::F1,   virt::F10,  virt::DEL};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    SetUp();
    Log(30);
    // SetUp has just emptied the tools, so both hooks are set again for each seed; the print hook
    // does nothing.
    tools.ShowChart = astro::SolarLunarChart;
    tools.PrintRecords = [](const std::string&, const std::vector<std::uint32_t>&) {};
    // A small generator of its own, whose unsigned arithmetic may wrap freely. The low eight bits
    // are dropped because they repeat soonest in a generator of this kind. The trace names the
    // seed of a failing run.
    std::uint32_t r = seed * 2654435761u;
    auto next = [&](std::uint32_t n) {
      r = r * 1103515245u + 12345u;
      return (r >> 8) % n;
    };
    virt::Key(virt::ENTER);  // the list of every trip first
    for (int i = 0; i < 400; ++i) {
      // Out of six, two draws are plain keys, two are extended keys, one is a click anywhere on
      // the 25 by 80 screen and one is a turn of the wheel.
      switch (next(6)) {
        case 0:
        case 1:
          virt::Key(chars[next(std::uint32_t(chars.size()))]);
          break;
        case 2:
        case 3:
          virt::ExtKey(scans[next(std::uint32_t(scans.size()))]);
          break;
        case 4:
          virt::Click(int(next(25)) + 1, int(next(80)) + 1);
          break;
        default:
          virt::Wheel(next(2) == 0);
          break;
      }
    }
    // Keys that leave the command start it again, until the script is used up.
    for (int runs = 0; runs < 1000; ++runs) {
      // Catches the end of the script and nothing else, so any other exception leaves the loop and
      // fails the test.
      try {
        records::FindTripsCommand(state, tools);
      } catch (const tui::screen::ScriptExhausted&) {
        break;
      }
      EXPECT_EQ(tui::StackDepth(), 0);  // every window it opened is closed
      if (virt::Pending() == 0) break;
    }
    EXPECT_EQ(virt::Pending(), 0u);
  }
}

}  // namespace
