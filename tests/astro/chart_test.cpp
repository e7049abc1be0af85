// The Solar/Lunar chart and the month calendar screen, driven through the
// virtual screen.
#include "astro/chart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dates.h"
#include "app/dialogs.h"
#include "app/tables.h"
#include "astro/calendarscreen.h"
#include "astro/sunmoon.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

namespace virt = tui::virt;

// A location text: name 1-20, region 21-22, latitude 33-38, longitude 48-53.
std::string Location(const std::string& name, const std::string& region, const char* lat,
                     const char* lon) {
  // The columns above count from 1 and replace counts from 0, so latitude 33-38 is replace(32, 6).
  // Both coordinates must be exactly six characters, padded with a blank as in " 41.85"; a shorter
  // or longer one would shift everything behind it. The region must likewise be two characters.
  std::string text(56, ' ');
  text.replace(0, name.size(), name);
  text.replace(20, 2, region);
  text.replace(32, 6, lat);
  text.replace(47, 6, lon);
  return text;
}

// Western longitudes are written as positive numbers.
const std::string CHICAGO = Location("Chicago", "IL", " 41.85", " 87.65");

// Many tests run the chart several times and call ScreenTest::SetUp by its full name in between.
// That skips the set-up below, so the screen starts over while the tables and file names in state
// stay loaded.
class ChartTest : public testing_support::ScreenTest {
 protected:
  app::AppState state;
  void SetUp() override {
    ScreenTest::SetUp();
    std::string error;
    ASSERT_TRUE(
        app::ReadTablesFile(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV4.OVL", state, error))
        << error;
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    app::SetHelpTopicLibrary(state.HelpContext);
    // The listed places and their zones: Chicago keeps America/Chicago.
    state.LocationFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
    state.ZoneFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ";
  }
  // Runs the chart until the script is used up; the windows stay as they are.
  void Run(const std::string& date, std::string& location) {
    // The chart takes keys until one closes it, so a script without a closing key ends in the
    // exception. The location goes in by reference: a spot chosen in the chart comes back to the
    // caller.
    try {
      astro::SolarLunarChart(state, date, location);
    } catch (const tui::screen::ScriptExhausted&) {
    }
  }
};

// Screen row of chart row r (the frame takes row 1) and screen column of
// chart column c at scroll column `scroll` (the window starts in screen
// column 2, its frame takes one).
int ScreenRow(int r) { return r + 1; }
// Example: hour 03 at chart column 43 with scroll 41 stands in screen column 43 - 41 + 3 = 5.
int ScreenCol(int c, int scroll) { return c - scroll + 3; }

// Asks the open window itself, so it has to be called after Run and before the next set-up.
int ChartScroll() { return tui::GetWindowInfo(tui::WindowAtLevel(1)).scrollCol; }

TEST_F(ChartTest, ChicagoOnMidsummerDayReadsBackAsTheChartShowsIt) {
  std::string loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_EQ(virt::RowText(1, 22, 37), "[ Primary / Secondary Feeding Times ]");
  EXPECT_EQ(virt::AttrAt(1, 22), 19);
  EXPECT_NE(virt::RowText(14).find("F10 = Special Keys"), std::string::npos);
  EXPECT_NE(virt::RowText(14).find("\u25c4- Scroll Display -\u25ba"), std::string::npos);
  EXPECT_NE(virt::RowText(16).find("Location :  Chicago             IL"), std::string::npos);
  // The length is pinned at 15:13 although the printed times are 15:14 apart (20:29 less 5:15).
  // Working it out from the rounded times would fail here.
  EXPECT_NE(virt::RowText(18).find("Sun Rise :   5:15  CDT       Sun Set :  20:29  CDT        "
                                   "Length : 15:13"),
            std::string::npos)
      << virt::RowText(18);
  EXPECT_NE(virt::RowText(20).find("Moon Rise :   3:37  CDT      Moon Set :  19:53  CDT"),
            std::string::npos)
      << virt::RowText(20);
  // A mean age of 28.28 days is close to the end of a lunar month of about 29.5 days, so the moon
  // is nearly new, which agrees with the small phase.
  EXPECT_NE(virt::RowText(22).find("Date :  06-21-1990    Phase :  .01     Mean Age : 28.28 Days"),
            std::string::npos)
      << virt::RowText(22);
  // The attributes here are in decimal: 30 is 0x1E and 26 is 0x1A, both on the same blue
  // background as the 0x17 used for the moon bars.
  EXPECT_EQ(virt::AttrAt(22, 18), 30) << "the date in yellow";
  EXPECT_EQ(virt::AttrAt(18, 17), 26) << "the times in light green";
  // The hour ticks: 00 lies in chart column 31, four columns an hour; the
  // view starts at column 41, 2:30 in the morning.
  EXPECT_EQ(virt::RowText(3, ScreenCol(43, 41), 2), "03");
  // Noon lies at 31 + 12 * 4 = 79.
  EXPECT_EQ(virt::RowText(3, ScreenCol(79, 41), 2), "12");
  // The sun's transit at 12:52 puts the middle of its bar in column 82, the
  // 12:45 quarter; the moon's bars are light grey over blue.
  EXPECT_EQ(virt::CharAt(ScreenRow(5), ScreenCol(82, 41)), 0xDB);
  // 12:45 is 12.75 hours, and 31 + 12.75 * 4 = 82.
  EXPECT_EQ(virt::AttrAt(ScreenRow(5), ScreenCol(82, 41)), 31);
  // Column 60 is a quarter past seven, well away from the transit. The cleared row has the same
  // attribute as the sun's bar, so only the character tells bar from background.
  EXPECT_EQ(virt::AttrAt(ScreenRow(5), ScreenCol(60, 41)), 31) << "cleared row";
  EXPECT_EQ(virt::CharAt(ScreenRow(5), ScreenCol(60, 41)), ' ');
  bool moon = false;
  // Looks along the whole screen row, since the test asks only that some moon bar is drawn, not
  // where.
  for (int c = 2; c < 79; ++c) moon = moon || virt::AttrAt(ScreenRow(6), c) == 0x17;
  EXPECT_TRUE(moon) << "a moon bar on row 6";
}

TEST_F(ChartTest, TimesAreOnTheClockOfThePlacesZone) {
  // Indianapolis keeps Eastern time, though its longitude lies in the
  // Central band of the old rule.
  std::string loc = Location("Indianapolis", "IN", " 39.77", " 86.16");
  Run("01-02-2027", loc);
  EXPECT_NE(virt::RowText(18).find("Sun Rise :   8:06  EST       Sun Set :  17:31  EST"),
            std::string::npos)
      << virt::RowText(18);
  EXPECT_NE(virt::RowText(20).find("Moon Rise :   3:37  EST"), std::string::npos)
      << virt::RowText(20);
  // In 2005 Indiana kept standard time all summer.
  testing_support::ScreenTest::SetUp();
  // Built afresh because the run above had the text by reference.
  loc = Location("Indianapolis", "IN", " 39.77", " 86.16");
  Run("07-01-2005", loc);
  // The two blanks matter: a time worked out by the rule has a ~ in place of the second one, so
  // this also checks that the zone was found.
  EXPECT_NE(virt::RowText(18).find("  EST"), std::string::npos) << virt::RowText(18);
  EXPECT_EQ(virt::RowText(18).find("EDT"), std::string::npos) << virt::RowText(18);
}

TEST_F(ChartTest, APlaceWithoutAZoneKeepsTheRuleAndIsMarked) {
  // A location kept from an older settings file that names no listed place.
  std::string loc = Location("Grandpa's Dock", "IN", " 39.77", " 86.16");
  // Date and coordinates are those of the Indianapolis test, and only the name differs. The times
  // come out one hour earlier, 7:06 for 8:06 and 16:31 for 17:31, because the rule by longitude
  // puts the place in Central time.
  Run("01-02-2027", loc);
  EXPECT_NE(virt::RowText(18).find("Sun Rise :   7:06 ~CST       Sun Set :  16:31 ~CST"),
            std::string::npos)
      << virt::RowText(18);
  // An own spot finds the zone of the nearest listed place.
  testing_support::ScreenTest::SetUp();
  loc = Location("Cabin", "MI", " 46.50", " 84.30");
  // The mark is ten characters long and fills the ten places between region and latitude, so the
  // coordinates keep their columns.
  loc.replace(22, 10, " own spot ");
  Run("07-01-2024", loc);
  EXPECT_NE(virt::RowText(18).find("  EDT"), std::string::npos) << virt::RowText(18);
  EXPECT_NE(virt::RowText(16).find("Cabin               MI own spot  46.50"), std::string::npos)
      << virt::RowText(16);
}

TEST_F(ChartTest, DaysStepAndPageAndHomeReturnsToTheOpeningDate) {
  // Up and Down go one day forward and back, PgUp and PgDn fourteen days: 01-10-1991 less 14 is
  // 12-27-1990. The first four cases cross the new year in both directions. The last moves fifteen
  // days ahead before Home has to undo it.
  struct Case {
    const char* date;
    std::vector<std::uint8_t> keys;
    const char* shown;
  } cases[] = {
      {"12-31-1990", {virt::UP}, "01-01-1991"},
      {"01-01-1991", {virt::DOWN}, "12-31-1990"},
      {"01-10-1991", {virt::PGDN}, "12-27-1990"},
      {"12-27-1990", {virt::PGUP}, "01-10-1991"},
      {"06-21-1990", {virt::PGUP, virt::UP, virt::HOME}, "06-21-1990"},
  };
  for (const auto& c : cases) {
    testing_support::ScreenTest::SetUp();
    for (auto k : c.keys) virt::ExtKey(k);
    std::string loc = CHICAGO;
    Run(c.date, loc);
    EXPECT_NE(virt::RowText(22).find(c.shown), std::string::npos)
        << c.date << " -> " << virt::RowText(22);
  }
}

TEST_F(ChartTest, DelTakesATypedDateAndHomeStillReturnsToTheFirst) {
  virt::ExtKey(virt::DEL);
  // Only the digits are typed; the date shows with its dashes.
  virt::Text("07041991");
  virt::Key(virt::ENTER);
  std::string loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_NE(virt::RowText(22).find("07-04-1991"), std::string::npos) << virt::RowText(22);
  testing_support::ScreenTest::SetUp();
  virt::ExtKey(virt::DEL);
  virt::Text("07041991");
  virt::Key(virt::ENTER);
  // Home goes back to the date the chart was opened with, not to the one typed last.
  virt::ExtKey(virt::HOME);
  Run("06-21-1990", loc);
  EXPECT_NE(virt::RowText(22).find("06-21-1990"), std::string::npos) << virt::RowText(22);
}

TEST_F(ChartTest, TheTimeLineScrollsByAnHourBetweenItsLimits) {
  // Each press moves four columns, one hour. From 41 the fourth press reaches 25, and the fifth
  // must change nothing.
  for (int i = 0; i < 5; ++i) virt::ExtKey(virt::LEFT);
  std::string loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_EQ(ChartScroll(), 25);
  testing_support::ScreenTest::SetUp();
  // Five presses go from 41 to 61, and the sixth must stop at the limit.
  for (int i = 0; i < 6; ++i) virt::ExtKey(virt::RIGHT);
  Run("06-21-1990", loc);
  EXPECT_EQ(ChartScroll(), 61);
  // Hour 24 lies at 31 + 24 * 4 = 127.
  EXPECT_EQ(virt::RowText(3, ScreenCol(127, 61), 2), "24");
}

TEST_F(ChartTest, ASunThatNeverRisesPutsItsBarFourColumnsBeforeMidnight) {
  // North of the Arctic circle in December the sun stays down all day.
  std::string loc = Location("Barrow", "AK", " 71.29", "156.79");
  for (int i = 0; i < 4; ++i) virt::ExtKey(virt::LEFT);  // scroll 25: column 25 at the left
  Run("12-21-1990", loc);
  // Midnight is column 31 and the bar's middle lies one hour, four columns, before it. At scroll
  // 25 that is screen column 5, still in view.
  int middle = 31 - 4;
  EXPECT_EQ(virt::AttrAt(ScreenRow(5), ScreenCol(middle, 25)), 31);
  EXPECT_EQ(virt::CharAt(ScreenRow(5), ScreenCol(middle, 25)), 0xDB);
  // Asterisks stand where the hour and minutes of a sunrise would be.
  EXPECT_NE(virt::RowText(18).find(" ** **"), std::string::npos) << virt::RowText(18);
}

TEST_F(ChartTest, AMoonTransitNearMidnightAlsoDrawsTheNeighbouringDaysBars) {
  // Find a day whose moon transit comes before 2:30 and one after 22:36.
  std::string early, late;
  // The moon's transit comes some fifty minutes later each day, so it goes round the clock in
  // about a month. Sixty days are enough to meet both an early and a late one, and the loop ends
  // as soon as it has them.
  for (int d = 0; d < 60 && (early.empty() || late.empty()); ++d) {
    std::int16_t m, dd, y;
    std::string date = app::Julian2Date(app::DayNumber(6, 1, 1990) + d, m, dd, y);
    double t = astro::SunMoonTimes(41.85, 87.65, m, dd, y, "IL").MoonTransit;
    // Times are in decimal hours, so 2.5 is 2:30 and 22.6 is 22:36. Negative values are passed
    // over.
    if (t >= 0 && t < 2.5 && early.empty()) early = date;
    if (t > 22.6 && late.empty()) late = date;
  }
  ASSERT_FALSE(early.empty());
  ASSERT_FALSE(late.empty());
  // A neighbouring day lies 24 * 4 = 96 columns away. A transit at 1:00 has its middle in column
  // 35 and its copy in 131; one at 23:00 lies in 123 with its copy in 27. The scroll for each case
  // brings the copy into view and leaves the middle of the day's own bar outside.
  struct Case {
    std::string date;
    int scroll;
    int lo, hi;  // chart columns where the extra copy must show
  } cases[] = {{early, 61, 128, 137}, {late, 25, 25, 30}};
  for (const auto& c : cases) {
    testing_support::ScreenTest::SetUp();
    // Five presses are enough to reach either limit from the opening scroll of 41.
    for (int i = 0; i < 5; ++i) virt::ExtKey(c.scroll > 41 ? virt::RIGHT : virt::LEFT);
    std::string loc = CHICAGO;
    Run(c.date, loc);
    bool copy = false;
    for (int col = c.lo; col <= c.hi; ++col)
      copy = copy || virt::AttrAt(ScreenRow(6), ScreenCol(col, c.scroll)) == 0x17;
    EXPECT_TRUE(copy) << c.date;
  }
}

TEST_F(ChartTest, WithoutALocationItSaysSoAndDoesNotOpen) {
  // The one key answers the message. The chart is called directly and not through Run, so if it
  // opened and asked for more keys the exception would fail the test.
  virt::Key(virt::ENTER);
  std::string loc = "   ";
  astro::SolarLunarChart(state, "06-21-1990", loc);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_GE(virt::Bells(), 1);
}

TEST_F(ChartTest, SlotKeysStepThroughTheSpotsChosenEarlierSkippingEmptyOnes) {
  const std::string lake = Location("Lake Fork", "TX", " 32.80", " 95.55");
  // Chicago is not in the list, yet it counts as a spot while it is the one shown. The two empty
  // slots must be stepped over.
  state.RecentLocations = {lake, "", ""};
  virt::ExtKey(virt::CTRL_HOME);
  std::string loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_EQ(loc, lake);
  EXPECT_NE(virt::RowText(16).find("Lake Fork"), std::string::npos);
  EXPECT_NE(virt::RowText(18).find("CDT"), std::string::npos);
  testing_support::ScreenTest::SetUp();
  virt::ExtKey(virt::CTRL_HOME);
  virt::ExtKey(virt::CTRL_HOME);
  loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_EQ(loc, CHICAGO) << "two spots: the second step comes back";
  testing_support::ScreenTest::SetUp();
  // With two spots the step in the other direction also ends at the lake.
  virt::ExtKey(virt::CTRL_END);
  loc = CHICAGO;
  Run("06-21-1990", loc);
  EXPECT_EQ(loc, lake);
}

TEST_F(ChartTest, EnterEscAndTheRightButtonCloseBothWindows) {
  // Called without Run, so each of the three inputs has to close the chart by itself; a chart
  // still waiting would throw out of the test.
  for (int end : {0, 1, 2}) {
    testing_support::ScreenTest::SetUp();
    if (end == 0) virt::Key(virt::ENTER);
    if (end == 1) virt::Key(virt::ESC);
    if (end == 2) virt::Click(5, 5, tui::screen::MouseButton::Right);
    std::string loc = CHICAGO;
    astro::SolarLunarChart(state, "06-21-1990", loc);
    EXPECT_EQ(tui::StackDepth(), 0) << end;
  }
}

// Derived from the chart's fixture for its loaded state and help file. The Run below hides the
// chart's own.
class CalendarScreenTest : public ChartTest {
 protected:
  std::string date;
  // Gives the month heading as "January 1991", or an empty string for a month not in the list; a
  // test that shows another month has to add its name. The end is the second blank after the name
  // starts: with the name at 10 the blanks are at 17 and 22, so 12 characters are taken.
  std::string Month() {
    for (int row = 3; row <= 5; ++row) {
      std::string text = virt::RowText(row);
      for (const char* name : {"January", "February", "December", "March"}) {
        auto at = text.find(name);
        if (at != std::string::npos)
          return text.substr(at, text.find(' ', text.find(' ', at) + 1) - at);
      }
    }
    return "";
  }
  // The starting date is copied into the member because the calendar writes the chosen date back
  // into it, which the Del test reads.
  void Run(const std::string& start) {
    date = start;
    try {
      astro::CalendarScreen(date, state.HelpContext);
    } catch (const tui::screen::ScriptExhausted&) {
    }
  }
};

TEST_F(CalendarScreenTest, KeysAndClicksStepMonthsAndYears) {
  // The clicks do the work of keys: (19, 30) a month on, (21, 30) a month back, (19, 60) a year on
  // and (17, 30) back to the starting month. Several cases cross the new year, where the year has
  // to change along with the month.
  struct Case {
    const char* start;
    std::function<void()> input;
    const char* shown;
  } cases[] = {
      {"12-15-1990", [] { virt::ExtKey(virt::RIGHT); }, "January 1991"},
      {"12-15-1990", [] { virt::ExtKey(virt::UP); }, "January 1991"},
      {"01-15-1991", [] { virt::ExtKey(virt::LEFT); }, "December 1990"},
      {"01-15-1991", [] { virt::ExtKey(virt::DOWN); }, "December 1990"},
      {"02-10-1992", [] { virt::ExtKey(virt::PGUP); }, "February 1993"},
      {"02-10-1992", [] { virt::ExtKey(virt::PGDN); }, "February 1991"},
      {"12-15-1990", [] { virt::Click(19, 30); }, "January 1991"},
      {"01-15-1991", [] { virt::Click(21, 30); }, "December 1990"},
      {"02-10-1992", [] { virt::Click(19, 60); }, "February 1993"},
      {"01-15-1991",
       [] {
         // Leaves the starting year first; otherwise the click would have nothing to bring back.
         virt::ExtKey(virt::PGUP);
         virt::Click(17, 30);
       },
       "January 1991"},
  };
  for (const auto& c : cases) {
    testing_support::ScreenTest::SetUp();
    c.input();
    Run(c.start);
    EXPECT_EQ(Month(), c.shown) << c.start;
  }
}

TEST_F(CalendarScreenTest, HomeBringsBackTheStartingMonthWithItsDayMarked) {
  virt::ExtKey(virt::UP);
  virt::ExtKey(virt::HOME);
  Run("12-15-1990");
  EXPECT_EQ(Month(), "December 1990");
  bool blinking = false;
  // Finds the day by its digits, a 1 followed by a 5, instead of a fixed place in the grid. Bit
  // 0x80 of a text attribute is the blink bit.
  for (int row = 6; row <= 14; ++row)
    for (int col = 22; col <= 58; ++col)
      if (virt::CharAt(row, col) == '5' && virt::CharAt(row, col - 1) == '1')
        blinking = (virt::AttrAt(row, col) & 0x80) != 0;
  EXPECT_TRUE(blinking) << "the 15th blinks";
}

TEST_F(CalendarScreenTest, DelShowsTheTypedMonthAndEscKeepsTheStartingOne) {
  virt::ExtKey(virt::DEL);
  virt::Text("07041991");
  virt::Key(virt::ENTER);
  Run("12-15-1990");
  EXPECT_EQ(Month(), "");  // July is not among the names looked for
  // The typed date is handed back to the caller, not only shown.
  EXPECT_EQ(date, "07-04-1991");
  testing_support::ScreenTest::SetUp();
  virt::ExtKey(virt::DEL);
  virt::Text("0704");
  // Esc comes after four of the eight digits. The half-typed date must be dropped, leaving both
  // the month on the screen and the caller's date as they were.
  virt::Key(virt::ESC);
  Run("12-15-1990");
  EXPECT_EQ(Month(), "December 1990");
  EXPECT_EQ(date, "12-15-1990");
}

TEST_F(CalendarScreenTest, LeavingClosesEveryWindowAndItsZones) {
  // One Esc has to be enough, since the direct call below does not catch a script that runs out.
  virt::Key(virt::ESC);
  date = "12-15-1990";
  astro::CalendarScreen(date, state.HelpContext);
  EXPECT_EQ(tui::StackDepth(), 0);
}

}  // namespace
