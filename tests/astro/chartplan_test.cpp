// The chart's planning keys on the virtual screen: T lists the day's feeding
// periods (the same times creelbox-solunar prints), C writes 30 days of them
// to a calendar file, asking before it replaces one.
#include "astro/chartplan.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/dates.h"
#include "app/dialogs.h"
#include "app/tables.h"
#include "app/tempdir.h"
#include "astro/chart.h"
#include "astro/solunar.h"
#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"

namespace {

namespace virt = tui::virt;

// Lays out a 56-character location line with the name at offset 0, the region at 20, the latitude
// at 32 and the longitude at 47. The coordinates are passed 6 characters wide, hence the leading
// blank in " 41.85". An empty region takes two blanks out and leaves 54 characters, but both
// coordinates still land at their offsets because they are put in afterwards.
std::string Location(const std::string& name, const std::string& region, const char* lat,
                     const char* lon) {
  std::string text(56, ' ');
  text.replace(0, name.size(), name);
  text.replace(20, 2, region);
  text.replace(32, 6, lat);
  text.replace(47, 6, lon);
  return text;
}

const std::string CHICAGO = Location("Chicago", "IL", " 41.85", " 87.65");

// Keys are queued first, then Run plays them against the chart. The same state feeds the chart and
// the solunar command, so their times can be compared directly.
class ChartPlanTest : public testing_support::ScreenTest {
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
  }
  void Run(const std::string& date) {
    std::string location = CHICAGO;
    // The chart keeps asking for keys until the script is empty, and the exception then leaves the
    // windows standing for the checks that follow. Whatever a test wants pressed must therefore be
    // queued before this call.
    try {
      astro::SolarLunarChart(state, date, location);
    } catch (const tui::screen::ScriptExhausted&) {
    }
  }
  // creelbox-solunar's lines for the day at Chicago.
  std::string Solunar(const std::string& date) {
    std::ostringstream out, err;
    astro::SolunarCommand({"41.85", "87.65", date, "--region", "IL"}, date, state, out, err);
    return out.str();
  }
};

// "start - end" pairs of a text, in order, as "start-end".
std::vector<std::string> Spans(const std::string& text, const char* separator) {
  std::vector<std::string> spans;
  // The separator goes into the pattern unescaped, which works for "-" and " - " because neither
  // has a special meaning there.
  std::regex span(std::string("([0-2][0-9]:[0-5][0-9])") + separator + "([0-2][0-9]:[0-5][0-9])");
  for (std::sregex_iterator it(text.begin(), text.end(), span), end; it != end; ++it)
    spans.push_back((*it)[1].str() + "-" + (*it)[2].str());
  // Both spellings come out alike: "05:10 - 07:10" in the window and "05:10-07:10" in the printed
  // lines each give "05:10-07:10".
  return spans;
}

TEST_F(ChartPlanTest, TListsTheDaysPeriodsAsCreelboxSolunarPrintsThem) {
  // Midsummer, and a day whose secondary moon period begins after the
  // second midnight.
  for (const char* date : {"06-21-1990", "11-03-2024"}) {
    // The qualified call renews the screen only. The override in ChartPlanTest would also read the
    // tables again, which the second date does not need.
    testing_support::ScreenTest::SetUp();
    virt::Key('t');
    Run(date);
    std::string shown;
    // The newline after each row keeps the pattern from joining a time at the end of one row to a
    // time on the next.
    for (int row = 1; row <= 25; ++row) shown += virt::RowText(row) + "\n";
    // solunar: primary sun, primary moon, secondary sun, secondary moon;
    // the window: primary sun, moon, then secondary sun, moon.
    const std::vector<std::string> printed = Spans(Solunar(date), "-");
    ASSERT_EQ(printed.size(), 4u) << Solunar(date);
    EXPECT_EQ(Spans(shown, " - "), printed) << shown;
    std::smatch index, phase;
    // The match results hold iterators into the searched string, so it needs a name and must
    // outlive index and phase.
    const std::string text = Solunar(date);
    ASSERT_TRUE(std::regex_search(text, index, std::regex("moon index ([0-9]+)")));
    ASSERT_TRUE(std::regex_search(text, phase, std::regex("Phase (\\.[0-9]+|[0-9.]+)")));
    // The blank after the number makes the match exact: an index of 1 must not be found in 12.
    EXPECT_TRUE(std::regex_search(shown, std::regex("Moon index +" + index[1].str() + " ")))
        << shown;
    EXPECT_NE(shown.find("Phase " + phase[1].str()), std::string::npos) << shown;
    EXPECT_NE(shown.find(date), std::string::npos);
    EXPECT_EQ(tui::StackDepth(), 3) << "the list stands over the chart";
  }
  // The screen is still that of the last date, 11-03-2024, whose secondary moon period runs past
  // midnight.
  EXPECT_NE(virt::ScreenDump().find("the next morning"), std::string::npos) << virt::ScreenDump();
}

TEST_F(ChartPlanTest, TListsThePeriodsOnTheClockOfThePlacesZone) {
  // Indianapolis keeps Eastern time; the list agrees with --place.
  state.LocationFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
  // With both files named, the place can be looked up and its own zone used, on the chart as well
  // as for --place.
  state.ZoneFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ";
  virt::Key('t');
  std::string location = Location("Indianapolis", "IN", " 39.77", " 86.16");
  try {
    astro::SolarLunarChart(state, "01-02-2027", location);
  } catch (const tui::screen::ScriptExhausted&) {
  }
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += virt::RowText(row) + "\n";
  EXPECT_NE(shown.find("Indianapolis  01-02-2027  EST"), std::string::npos) << shown;
  std::ostringstream out, err;
  astro::SolunarCommand({"--place", "Indianapolis, IN", "01-02-2027"}, "01-02-2027", state, out,
                        err);
  const std::vector<std::string> printed = Spans(out.str(), "-");
  ASSERT_EQ(printed.size(), 4u) << out.str() << err.str();
  EXPECT_EQ(Spans(shown, " - "), printed) << shown;
  // A spot that names no listed place keeps the rule's clock, marked.
  testing_support::ScreenTest::SetUp();
  virt::Key('t');
  // Region and coordinates equal those of Indianapolis, so the name alone makes the difference
  // between EST and the marked ~CST.
  location = Location("Grandpa's Dock", "IN", " 39.77", " 86.16");
  try {
    astro::SolarLunarChart(state, "01-02-2027", location);
  } catch (const tui::screen::ScriptExhausted&) {
  }
  EXPECT_NE(virt::ScreenDump().find("Grandpa's Dock  01-02-2027  ~CST"), std::string::npos)
      << virt::ScreenDump();
}

TEST_F(ChartPlanTest, EscClosesTheListAndTheChartStays) {
  virt::Key('T');
  virt::Key(virt::ESC);
  Run("06-21-1990");
  // The chart alone accounts for a depth of 2; the open list makes it 3.
  EXPECT_EQ(tui::StackDepth(), 2);
  EXPECT_EQ(virt::ScreenDump().find("Esc closes this list"), std::string::npos);
}

class ChartCalendarFileTest : public ChartPlanTest {
 protected:
  testing_support::TempDir dir;
  std::string Text(const std::string& name) {
    auto bytes = testing_support::ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
};

// The file without its DTSTAMP lines, which say when it was made.
std::string WithoutStamps(const std::string& ics) {
  // The stamp differs between the written file and the expected text, which is made with a stamp
  // of 0, so both sides lose these lines before they are compared.
  return std::regex_replace(ics, std::regex("DTSTAMP:[0-9TZ]+\r\n"), "");
}

// The name is typed without an extension and the file is PLAN.ics. The last key, Up, moves the
// chart on to 06-22-1990, which shows that it took keys again after the message was closed.
TEST_F(ChartCalendarFileTest, CWritesThirtyDaysFromTheShownDayToATypedName) {
  virt::Key('c');
  virt::Text("PLAN");
  virt::Key(virt::ENTER);  // the name
  virt::Key(virt::ENTER);  // the message
  virt::ExtKey(virt::UP);  // the chart is still there
  Run("06-21-1990");
  const std::string ics = Text("PLAN.ics");
  const std::string expected = astro::FeedingCalendar(astro::PlaceOfLocation(CHICAGO),
                                                      app::DayNumber(6, 21, 1990), 30, state, 0);
  EXPECT_EQ(WithoutStamps(ics), WithoutStamps(expected));
  std::size_t events = 0;
  // Each hit is stepped over by one character, so the next search cannot find the same event
  // again.
  for (std::size_t at = 0; (at = ics.find("BEGIN:VEVENT", at)) != std::string::npos; ++at) ++events;
  // Four periods a day for 30 days.
  EXPECT_EQ(events, 120u);
  EXPECT_NE(ics.find("LOCATION:Chicago\\, IL\r\n"), std::string::npos);
  // Counting 06-21 as the first day, June gives 10 days and July 20, so the last is 07-20.
  EXPECT_NE(ics.find("UID:19900720-moon-secondary-"), std::string::npos) << "the 30th day";
  EXPECT_EQ(ics.find("UID:19900721-"), std::string::npos) << "and no more";
  EXPECT_NE(virt::ScreenDump().find("06-22-1990"), std::string::npos);
}

TEST_F(ChartCalendarFileTest, AnExistingFileIsReplacedOnlyAfterYes) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // chart looks for the file.
  std::ofstream("PLAN.ics") << "keep me";
  virt::Key('C');
  virt::Text("PLAN");
  virt::Key(virt::ENTER);
  Run("06-21-1990");
  EXPECT_NE(virt::ScreenDump().find("File \"PLAN.ics\" exists. Replace it?"), std::string::npos)
      << virt::ScreenDump();

  // The three runs share one directory. The first leaves the question unanswered, so "keep me"
  // must still be there for this run and the next.
  testing_support::ScreenTest::SetUp();
  virt::Key('C');
  virt::Text("PLAN");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // Enter alone: No
  virt::Key(virt::ESC);    // the picker again: left
  Run("06-21-1990");
  EXPECT_EQ(Text("PLAN.ics"), "keep me");
  EXPECT_EQ(tui::StackDepth(), 2) << "back on the chart";

  testing_support::ScreenTest::SetUp();
  virt::Key('C');
  // A name typed with its extension is used as it is, so this run meets the same PLAN.ics.
  virt::Text("PLAN.ics");
  virt::Key(virt::ENTER);
  virt::Key('Y');
  virt::Key(virt::ENTER);  // "30 days of feeding times written to ..."
  Run("06-21-1990");
  // "BEGIN:VCALENDAR" has 15 characters and CR LF makes 17.
  EXPECT_EQ(Text("PLAN.ics").substr(0, 17), "BEGIN:VCALENDAR\r\n");
}

TEST_F(ChartCalendarFileTest, ATripLogIsNeverWrittenOver) {
  // The content is plain text without any log records, and the refusal must come all the same. No
  // answer is queued because no question is expected.
  std::ofstream("TRIPS.DBF") << "a log";
  virt::Key('C');
  virt::Text("TRIPS.DBF");
  virt::Key(virt::ENTER);
  Run("06-21-1990");
  EXPECT_NE(virt::ScreenDump().find("is a Creelbox file"), std::string::npos);
  EXPECT_EQ(Text("TRIPS.DBF"), "a log");
}

TEST(PlaceOfLocation, ReadsTheChartsLocationText) {
  astro::FeedingPlace p = astro::PlaceOfLocation(CHICAGO);
  EXPECT_DOUBLE_EQ(p.Latitude, 41.85);
  EXPECT_DOUBLE_EQ(p.Longitude, 87.65);
  EXPECT_EQ(p.Region, "IL");
  EXPECT_EQ(p.Name, "Chicago, IL");
  // Byte 82 hex is e acute in code page 437 and becomes the two octets C3 A9. With an empty region
  // the name must end without ", ".
  p = astro::PlaceOfLocation(Location("Lac \x82tang", "", " 46.50", " 72.00"));
  EXPECT_EQ(p.Name, "Lac \xC3\xA9tang") << "code page 437 to UTF-8, no region";
}

}  // namespace
