// "What worked": the grouping rules, the ten best of a group, the moon's
// quarter on the trip date, and the window with its bars and its Print key.
#include "records/whatworked.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "app/dates.h"
#include "app/tempdir.h"
#include "astro/moonage.h"
#include "records/listwindow.h"
#include "support/screen_test.h"
#include "support/triplog.h"
#include "tui/file_seam.h"
#include "tui/tui.h"

namespace {
namespace virt = tui::virt;
using app::TripField;
using records::WhatWorked;
using testing_support::MakeTrip;

// Chicago as the location list gives it: latitude 41.85, longitude 87.65.
const std::string CHICAGO = "Chicago             IL          41.85          87.65";

// Fish goes in as a double because MakeTrip's value variant holds a double or a string; MakeTrip
// then converts it to the field's own type. Fields not named here stay zero bytes (the comments
// blank), so such a trip has no species, water or weather value.
app::TripRecord Trip(const std::string& date, const std::string& lure, int fish,
                     const std::string& colour = "Black") {
  return MakeTrip({{TripField::TripDate, date},
                   {TripField::BestLure, lure},
                   {TripField::BestColor, colour},
                   {TripField::FishCaught, double(fish)}});
}

// The reference points into w.Tables, so w must outlive it. A missing title adds a non-fatal
// failure and hands back an empty static table. The caller's ASSERT on Top.size() then stops the
// test before it indexes into nothing.
const records::WorkedTable& TableOf(const WhatWorked& w, const std::string& title) {
  for (const auto& t : w.Tables)
    if (t.Title == title) return t;
  ADD_FAILURE() << "no table " << title;
  static records::WorkedTable none;
  return none;
}

TEST(WhatWorked, GroupKeysIgnoreCaseAndSurroundingBlanks) {
  // The zero-padded value is built with an explicit length, 7 letters and 3 zero bytes; a plain
  // literal would end at the first zero byte and test nothing but "spinner".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Spinner", "spinner"},
      {"  SPINNER   ", "spinner"},
      {std::string("spinner\0\0\0", 10), "spinner"},
      {"Top Water", "top water"},  // blanks inside stay
      {"\x90TANG", "\x82tang"},    // code page 437's accented capitals too
      {"", ""},
      {"     ", ""},
  };
  for (const auto& [value, key] : cases) EXPECT_EQ(records::GroupKey(value), key) << value;
}

TEST(WhatWorked, MoonQuartersByAge) {
  // The ages sit on either side of the changes of name. Each name is centred on its phase, an
  // eighth of the 29.53-day month either way. One eighth is 3.69, so 3.6 is still new and 3.8 is
  // first quarter; seven eighths is 25.84, so 25.9 is new again.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "New moon"},   {3.6, "New moon"},      {3.8, "First quarter"}, {7.4, "First quarter"},
      {14.7, "Full moon"}, {22.1, "Last quarter"}, {25.9, "New moon"},     {29.5, "New moon"},
  };
  for (const auto& [age, name] : cases) EXPECT_EQ(records::MoonQuarterName(age), name) << age;
  EXPECT_EQ(records::MonthOfDate("06-21-1990"), "June");
  EXPECT_EQ(records::MonthOfDate("13-01-1990"), "(none)");
  EXPECT_EQ(records::MonthOfDate(""), "(none)");
}

TEST(WhatWorked, GroupsAreCountedAndTheBestLureComesFirst) {
  testing_support::TempDir dir;
  testing_support::WriteLog(
      "LOG.DBF",
      {Trip("06-21-1990", "Spinner ", 10), Trip("06-22-1990", "spinner", 12, "black "),
       Trip("07-04-1990", "Jig", 3, ""), Trip("07-05-1990", "", 30), Trip("07-06-1990", "JIG", 5)});
  // The empty moon-age function stands for no chosen location. The count must then skip the moon
  // table and say so in MoonLeftOut.
  WhatWorked w = records::ComputeWhatWorked("LOG.DBF", {});
  EXPECT_EQ(w.Trips, 5);
  EXPECT_EQ(w.Fish, 60);
  EXPECT_TRUE(w.MoonLeftOut);
  ASSERT_EQ(w.Tables.size(), 6u) << "no location: no moon table";
  const auto& lures = TableOf(w, "Best lure");
  ASSERT_EQ(lures.Top.size(), 3u);
  // The order follows fish per trip, not total fish: (none) has 30 / 1 = 30, Spinner (10 + 12) / 2
  // = 11 and Jig (3 + 5) / 2 = 4.
  EXPECT_EQ(lures.Top[0].Value, "(none)");   // 30 fish on one trip
  EXPECT_EQ(lures.Top[1].Value, "Spinner");  // as first written, trimmed
  EXPECT_EQ(lures.Top[1].Trips, 2);
  EXPECT_EQ(lures.Top[1].Fish, 22);
  EXPECT_EQ(lures.Top[2].Value, "Jig");
  EXPECT_EQ(lures.Top[2].Trips, 2);
  const auto& colours = TableOf(w, "Best colour");
  ASSERT_EQ(colours.Top.size(), 2u);
  EXPECT_EQ(colours.Top[0].Value, "Black");
  // "black " with its trailing blank joins "Black", giving 57 fish on 4 trips, or 14.25 a trip.
  // The one trip without a colour has 3.
  EXPECT_EQ(colours.Top[0].Trips, 4);
  EXPECT_EQ(colours.Top[1].Value, "(none)");
  const auto& months = TableOf(w, "Month");
  ASSERT_EQ(months.Top.size(), 2u);
  // July has 38 fish on 3 trips, 12.67 a trip, against June's 22 on 2, which is 11.
  EXPECT_EQ(months.Top[0].Value, "July");
  EXPECT_EQ(months.Top[0].Trips, 3);
}

TEST(WhatWorked, OnlyTheTenBestOfAGroupAreKeptInOrder) {
  testing_support::TempDir dir;
  std::vector<app::TripRecord> trips;
  // Lure i has i fish on one trip, so fish per trip ranks these twelve lures by their number.
  for (int i = 1; i <= 12; ++i) trips.push_back(Trip("06-21-1990", "Lure " + std::to_string(i), i));
  trips.push_back(Trip("06-21-1990", "Lure 12", 12));  // a tie broken by more trips
  trips.push_back(Trip("06-21-1990", "Lure 13", 12));
  testing_support::WriteLog("LOG.DBF", trips);
  WhatWorked w = records::ComputeWhatWorked("LOG.DBF", {});
  const auto& lures = TableOf(w, "Best lure");
  // GroupCount counts the groups before the cut to ten, so it is larger than Top.size() here.
  EXPECT_EQ(lures.GroupCount, 13u);
  ASSERT_EQ(lures.Top.size(), 10u);
  // Lure 12 has 24 fish on 2 trips and Lure 13 has 12 on 1. Both average 12, so the number of
  // trips decides.
  EXPECT_EQ(lures.Top[0].Value, "Lure 12");
  EXPECT_EQ(lures.Top[1].Value, "Lure 13");
  EXPECT_EQ(lures.Top[2].Value, "Lure 11");
  // The ten kept are 12, 13, 11 and then 10 down to 4; lures 3, 2 and 1 fall off the end.
  EXPECT_EQ(lures.Top[9].Value, "Lure 4");
}

TEST(WhatWorked, ManyValuesInAnyCaseAndBlanksGroupAsTheirFoldedBytes) {
  // 3,000 trips over 700 lures written in three ways ("Jig 7", "jig 7 ",
  // " JIG 7") and dates of every form: each table must hold what a plain
  // count by GroupKey gives, however many groups the table grows to.
  testing_support::TempDir dir;
  std::vector<app::TripRecord> trips;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> lures, months;
  std::map<std::string, std::string> shown;
  const char* dates[] = {"06-21-1990", "6/21/1990", "13-01-1990", "12-31-2024", "", "02-30-1990"};
  for (int i = 0; i < 3000; ++i) {
    // 7919 leaves 219 when divided by 700 and shares no factor with it, so n takes all 700 values
    // in every 700 trips. As 700 leaves 1 when divided by 3, a number comes back in another
    // spelling: trips 5, 705 and 1405 have the same n in the three forms.
    int n = (i * 7919) % 700;
    std::string lure = (i % 3 == 0   ? "Jig " + std::to_string(n)
                        : i % 3 == 1 ? "jig " + std::to_string(n) + " "
                                     : " JIG " + std::to_string(n));
    if (n == 0) lure = "";
    app::TripRecord t = Trip(dates[i % 6], lure, i % 17);
    trips.push_back(t);
    // The key is made from the text read back from the record, not from the string put in, so the
    // expected count sees what the field holds.
    std::string key = records::GroupKey(t.Text(TripField::BestLure));
    lures[key].first += 1, lures[key].second += i % 17;
    // The first spelling met is the one the report must show, so later spellings leave the entry
    // alone. It is stored with its blanks and trimmed where it is compared.
    if (!shown.count(key)) shown[key] = key.empty() ? records::NO_VALUE : lure;
    std::string month = records::MonthOfDate(t.TripDate());
    months[month].first += 1, months[month].second += i % 17;
  }
  testing_support::WriteLog("LOG.DBF", trips);
  WhatWorked w = records::ComputeWhatWorked("LOG.DBF", {});
  EXPECT_EQ(w.Trips, 3000);
  const auto& table = TableOf(w, "Best lure");
  EXPECT_EQ(table.GroupCount, lures.size());
  for (const auto& row : table.Top) {
    // The row shows "(none)" for trips without a lure, but those were counted under the empty key,
    // so the label is turned back into "" before the lookup.
    std::string key = records::GroupKey(row.Value == records::NO_VALUE ? "" : row.Value);
    ASSERT_TRUE(lures.count(key)) << row.Value;
    EXPECT_EQ(row.Trips, lures[key].first) << row.Value;
    EXPECT_EQ(row.Fish, lures[key].second) << row.Value;
    std::string want = shown[key];
    // Both searches look for a character that is not a blank; if there were none, a would be npos
    // and substr would throw, hence the test for npos before the cut.
    std::size_t a = want.find_first_not_of(' '), b = want.find_last_not_of(' ');
    EXPECT_EQ(row.Value, a == std::string::npos ? want : want.substr(a, b - a + 1));
  }
  const auto& byMonth = TableOf(w, "Month");
  EXPECT_EQ(byMonth.GroupCount, months.size());
  for (const auto& row : byMonth.Top) {
    // The expected months come from MonthOfDate itself, so this part checks the grouping and the
    // sums and not how a date is read.
    ASSERT_TRUE(months.count(row.Value)) << row.Value;
    EXPECT_EQ(row.Trips, months[row.Value].first) << row.Value;
    EXPECT_EQ(row.Fish, months[row.Value].second) << row.Value;
  }
}

TEST(WhatWorked, TheMoonsQuarterAtTheCurrentLocation) {
  testing_support::TempDir dir;
  // At Chicago the moon is 28.28 days old on 06-21-1990 and 4.57 on 12-21-1990.
  testing_support::WriteLog("LOG.DBF", {Trip("06-21-1990", "A", 1), Trip("12-21-1990", "B", 4),
                                        Trip("12-21-1990", "C", 2), Trip("02-30-1990", "D", 9)});
  WhatWorked w = records::ComputeWhatWorked("LOG.DBF", astro::MoonAgeAt(CHICAGO));
  EXPECT_FALSE(w.MoonLeftOut);
  const auto& moon = TableOf(w, "Moon on the trip date");
  // Fish per trip gives the order: 9 for the date that does not exist, (4 + 2) / 2 = 3 for the
  // first quarter and 1 for the new moon.
  ASSERT_EQ(moon.Top.size(), 3u);
  EXPECT_EQ(moon.Top[0].Value, "(none)");  // no such day
  EXPECT_EQ(moon.Top[1].Value, "First quarter");
  EXPECT_EQ(moon.Top[1].Trips, 2);
  EXPECT_EQ(moon.Top[2].Value, "New moon");
}

// The base fixture resets the toolkit and the virtual screen before a test; the temporary
// directory is a member, so it exists before SetUp runs and lasts until the test is over.
class WhatWorkedWindow : public testing_support::ScreenTest {
 protected:
  testing_support::TempDir dir;
};

// The wheel scrolls the report a line per notch, as Up and Down do.
TEST_F(WhatWorkedWindow, TheWheelScrollsTheReport) {
  testing_support::WriteLog("LOG.DBF",
                            {Trip("06-21-1990", "Spinner", 10), Trip("06-22-1990", "Jig", 5)});
  app::AppState state;
  state.CurrentFile = (dir.path() / "LOG.DBF").string();
  // The report keeps waiting for input, so a run ends with ScriptExhausted once the scripted
  // events are used up. The screen keeps what was last drawn, and the checks after a run read it.
  auto run = [&] {
    EXPECT_THROW(records::WhatWorkedReport(state, {}, [](const std::vector<std::string>&) {}),
                 tui::screen::ScriptExhausted);
  };
  const std::string first = "LOG.DBF: 2 trips, 15 fish";
  run();
  auto [row, col] = testing_support::Find(first);
  ASSERT_GT(row, 0);
  // The whole screen row below the first line is kept; after one notch down the same text must
  // stand one row higher.
  const std::string second = virt::RowText(row + 1);
  // The exception leaves the report's window and screen behind, so the toolkit is reset before
  // events for the next run are queued. Resetting after queueing them would risk losing them.
  SetUp();
  virt::Wheel(false);
  run();
  // Find gives row 0 when the text is nowhere on the screen, so this says the first line has
  // scrolled out of view.
  EXPECT_EQ(testing_support::Find(first).first, 0) << virt::ScreenDump();
  EXPECT_EQ(virt::RowText(row), second);
  SetUp();
  virt::Wheel(false);
  virt::Wheel(true);
  run();
  EXPECT_EQ(testing_support::Find(first).first, row);
}

// A blank stands between the text and the frame on both sides, and a long
// log name is shortened so that the totals after it stay whole.
TEST_F(WhatWorkedWindow, TextKeepsABlankFromTheFrameAndALongNameIsShortened) {
  // The name has 57 characters and is shown as 36: its first 18, a "~" and its last 17. The totals
  // after it take 38, which makes 74 in all, just the columns 4 to 77 between the two blanks.
  const std::string name = "BASS_TOURNAMENT_LOG_OF_THE_2027_SEASON_ON_LAKE_FORK_N.DBF";
  testing_support::WriteLog(name,
                            {Trip("06-21-1990", "Spinner", 10), Trip("06-22-1990", "Jig", 5)});
  app::AppState state;
  state.CurrentFile = (dir.path() / name).string();
  EXPECT_THROW(records::WhatWorkedReport(state, {}, [](const std::vector<std::string>&) {}),
               tui::screen::ScriptExhausted);
  const std::string screen = virt::ScreenDump();
  EXPECT_NE(
      screen.find("║ BASS_TOURNAMENT_LO~N_LAKE_FORK_N.DBF: 2 trips, 15 fish, 7.50 fish per trip"),
      std::string::npos)
      << screen;
  auto [top, left] = testing_support::Find("[ What worked ]");
  ASSERT_GT(top, 0);
  // Without this flag the loop would also pass on an empty window, where the margin columns are
  // blank anyway.
  bool checked = false;
  for (int row = top + 1; row <= top + records::LIST_VIEW_ROWS; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(virt::CharAt(row, 2), 0xBA) << "the window's left frame";
    EXPECT_EQ(virt::CharAt(row, 3), ' ');
    EXPECT_EQ(virt::CharAt(row, 78), ' ');
    checked = checked || virt::CharAt(row, 4) != ' ';
  }
  EXPECT_TRUE(checked) << "no line starts at the margin";
}

TEST_F(WhatWorkedWindow, TablesWithBarsAndPrintOnP) {
  testing_support::WriteLog("LOG.DBF",
                            {Trip("06-21-1990", "Spinner", 10), Trip("06-22-1990", "Jig", 5)});
  app::AppState state;
  state.CurrentFile = (dir.path() / "LOG.DBF").string();
  std::vector<std::string> printed;
  // The key is queued before the report opens, since the call does not return until the script has
  // run out.
  virt::Key('p');
  EXPECT_THROW(records::WhatWorkedReport(
                   state, {}, [&](const std::vector<std::string>& lines) { printed = lines; }),
               tui::screen::ScriptExhausted);
  std::string screen = virt::ScreenDump();
  EXPECT_NE(screen.find("[ What worked ]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("LOG.DBF: 2 trips, 15 fish, 7.50 fish per trip"), std::string::npos);
  EXPECT_NE(screen.find("No fishing spot is chosen"), std::string::npos);
  std::size_t lure = screen.find("Best lure");
  // The search starts at the "Best lure" heading, so the two names are compared from that table on
  // and not from any text above it.
  std::size_t spinner = screen.find("Spinner", lure);
  std::size_t jig = screen.find("Jig", lure);
  ASSERT_NE(spinner, std::string::npos);
  EXPECT_LT(spinner, jig) << "the lure with most fish per trip comes first";
  // Trips, fish, fish per trip, then the bar: the best value's fills 20 cells.
  std::string bar = "\u2590";
  for (int i = 0; i < 18; ++i) bar += "\u2588";
  bar += "\u258C";
  // The name and its trip count fill 31 cells (7 + 23 + 1), the fish 9 and the fish per trip 11,
  // then two blanks lead to the bar. A change in any column width breaks this match.
  const std::string full = "Spinner" + std::string(23, ' ') + "1" + std::string(7, ' ') + "10" +
                           std::string(6, ' ') + "10.00  " + bar + " \u2551";
  EXPECT_NE(screen.find(full), std::string::npos) << screen;
  ASSERT_FALSE(printed.empty()) << "P printed nothing";
  EXPECT_EQ(printed.front(), "LOG.DBF: 2 trips, 15 fish, 7.50 fish per trip");

  // The Print button does the same with a click, and Close closes.
  auto [row, col] = testing_support::Find("< Print >");
  auto [closeRow, closeCol] = testing_support::Find("< Close >");
  // The button positions are read from the first run's screen and must be taken before SetUp
  // clears it. The second run shows the same log, so they still hold.
  ASSERT_GT(row, 0);
  SetUp();
  printed.clear();
  virt::Click(row, col + 3);
  virt::Click(closeRow, closeCol + 3);
  // No exception is expected here: the click on Close has to end the report. If it did not, the
  // script would run out and ScriptExhausted would fail the test.
  records::WhatWorkedReport(state, {},
                            [&](const std::vector<std::string>& lines) { printed = lines; });
  EXPECT_FALSE(printed.empty()) << "a click on Print printed nothing";
  EXPECT_EQ(tui::StackDepth(), 0);
}

}  // namespace

namespace plain {

// What worked counted the plain way: every trip's value through GroupKey,
// shown as first written, ranked by fish per trip, trips, name, then the
// trip that first had it.
struct Group {
  std::string shown;
  std::int64_t trips = 0, fish = 0;
  // Index of the trip that opened the group. A trip belongs to one group in a table, so no two
  // groups share it and it can settle any tie.
  std::size_t first = 0;
};
using Values = std::vector<std::string>;  // one a trip, in log order

records::WorkedTable Table(const std::string& title, const Values& values,
                           const std::vector<std::int64_t>& fish) {
  std::map<std::string, Group> groups;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string key = records::GroupKey(values[i]);
    // try_emplace reports whether the key is new, so the shown text and the first trip are set
    // once while every trip adds to the sums.
    auto [it, fresh] = groups.try_emplace(key);
    if (fresh) {
      it->second.first = i;
      // Trips without a value have the empty key and a value written "(none)" has the key
      // "(none)". The two look the same in the report but stay separate groups.
      it->second.shown = key.empty()
                             ? records::NO_VALUE
                             : std::string(tui::TrimView(values[i], tui::Blanks::FieldFill));
    }
    it->second.trips += 1, it->second.fish += fish[i];
  }
  std::vector<Group> ranked;
  for (const auto& [key, g] : groups) ranked.push_back(g);
  std::sort(ranked.begin(), ranked.end(), [](const Group& a, const Group& b) {
    // Fish per trip is compared by cross-multiplying whole numbers, so equal averages compare as
    // equal without rounding: 24 on 2 and 12 on 1 give 24 * 1 and 12 * 2. Each group has at least
    // one trip, so the products keep the order of the averages.
    if (a.fish * b.trips != b.fish * a.trips) return a.fish * b.trips > b.fish * a.trips;
    if (a.trips != b.trips) return a.trips > b.trips;
    if (a.shown != b.shown) return a.shown < b.shown;
    // std::sort does not keep the order of equal elements, so two groups with the same sums and
    // the same shown text need this last rule to come out the same each time.
    return a.first < b.first;
  });
  records::WorkedTable t;
  t.Title = title;
  t.GroupCount = ranked.size();
  for (std::size_t i = 0; i < ranked.size() && i < records::WORKED_TOP; ++i)
    t.Top.push_back({ranked[i].shown, ranked[i].trips, ranked[i].fish});
  return t;
}

// The moon's quarter of a date as the report names it, "" for no real day.
std::string Quarter(const std::string& date, const records::MoonAge& moonAge) {
  std::int16_t m = 0, d = 0, y = 0;
  app::SplitDate(date, m, d, y);
  // The month is checked before DaysInMonth is asked about it, and the moon function is called
  // just for dates that pass. For 02-30-1990 the day 30 is over February's 28, so the result is
  // "".
  if (m < 1 || m > 12 || y < app::LOWEST_YEAR || d < 1 || d > tui::DaysInMonth(m, y)) return "";
  return records::MoonQuarterName(moonAge(m, d, y));
}

}  // namespace plain

// Values whose groups are hard to get right: capitals of code page 437, blanks
// of every kind around a value (zero bytes, 0xFF, tabs) and inside it, empty
// values beside one written "(none)" with the same trips and fish, values of
// the field's whole width, equal fish per trip with equal or unequal trips,
// and dates in every form. Each table must be exactly the plain count's.
TEST(WhatWorked, TrickyGroupsGiveExactlyThePlainCount) {
  testing_support::TempDir dir;
  const std::vector<std::string> lures = {"Spinner",
                                          "SPINNER",
                                          "  spinner",
                                          std::string("spinner\0\0", 9),
                                          "\xFFSpinner\xFF",
                                          "\tSpinner",
                                          "Spin ner",
                                          "\x90TANG",
                                          "\x82tang",
                                          "LONGEST LURE NAME1",
                                          "longest lure name1",
                                          "",
                                          "   ",
                                          std::string("\0\0\0", 3),
                                          "(none)",
                                          std::string("a\0b", 3),
                                          "Crank",
                                          "Worm",
                                          "Frog",
                                          "Spoon"};
  const std::vector<std::string> colours = {"Red",
                                            "RED ",
                                            " red",
                                            "Blue",
                                            "blue",
                                            "\x8E"
                                            "pfel",
                                            "\x84PFEL",
                                            "Green"};
  const std::vector<std::string> dates = {"06-21-1990", "6/21/1990",  "13-01-1990", "12-31-2024",
                                          "",           "02-30-1990", "01-05-1985", "07-04-1776"};
  // A made-up moon with whole ages from 0 to 29, worked out from the date alone, so both counts
  // get the same age. 06-21-1990 gives (147 + 18 + 1990) % 30 = 25.
  records::MoonAge moonAge = [](int m, int d, int y) { return double((d * 7 + m * 3 + y) % 30); };
  std::vector<app::TripRecord> trips;
  plain::Values lure, colour, species, water, weather, month, moon;
  std::vector<std::int64_t> fish;
  // Takes the field at its full width, with padding and zero bytes, so the plain count does its
  // own trimming and does not lean on the record's text accessor.
  auto raw = [](const app::TripRecord& t, TripField f) {
    const auto& info = app::FieldInfo(f);
    return std::string(reinterpret_cast<const char*>(t.Bytes.data()) + info.Offset,
                       std::size_t(info.Width));
  };
  for (int i = 0; i < 2400; ++i) {
    // Pairs of trips share their fish, so "" and "(none)" tie on species.
    app::TripRecord t = Trip(dates[std::size_t(i * 7 / 3) % dates.size()], "", (i / 2) % 5);
    const std::string& l = lures[std::size_t(i) % lures.size()];
    // The bytes are copied as they are, so zero bytes, 0xFF and tabs reach the log unchanged.
    // memcpy checks no length: a lure added to the list must not be longer than the field.
    std::memcpy(t.Bytes.data() + app::FieldInfo(TripField::BestLure).Offset, l.data(), l.size());
    t.SetText(TripField::BestColor, colours[std::size_t(i / 3) % colours.size()]);
    // Both groups get 1200 trips and 2400 fish. They tie on average, trips and shown text, so the
    // first trip decides: "(none)" starts at trip 0 and the empty value at trip 1.
    t.SetText(TripField::Species, i % 2 ? "" : "(none)");
    t.SetText(TripField::WaterConditions, i % 4 < 2 ? "Clear" : "clear  ");
    // Thirteen values are more than the ten rows a table keeps, so the cut is tested here too.
    t.SetText(TripField::WeatherConditions, "Sunny " + std::to_string(i % 13));
    trips.push_back(t);
    lure.push_back(raw(t, TripField::BestLure));
    colour.push_back(raw(t, TripField::BestColor));
    species.push_back(raw(t, TripField::Species));
    water.push_back(raw(t, TripField::WaterConditions));
    weather.push_back(raw(t, TripField::WeatherConditions));
    std::string m = records::MonthOfDate(raw(t, TripField::TripDate));
    // A date without a month becomes the empty value, the form Table takes for no value and the
    // form Quarter returns.
    month.push_back(m == records::NO_VALUE ? "" : m);
    moon.push_back(plain::Quarter(raw(t, TripField::TripDate), moonAge));
    fish.push_back(t.FishCaught());
  }
  testing_support::WriteLog("LOG.DBF", trips);
  // The tables are compared by index below, so this order must be the order in which the report
  // builds them.
  const std::vector<records::WorkedTable> want = {
      plain::Table("Best lure", lure, fish),
      plain::Table("Best colour", colour, fish),
      plain::Table("Species", species, fish),
      plain::Table("Water conditions", water, fish),
      plain::Table("Weather conditions", weather, fish),
      plain::Table("Month", month, fish),
      plain::Table("Moon on the trip date", moon, fish)};
  // Makes sure the data really holds the tie between the two groups shown as "(none)"; without it
  // the comparison would pass and no longer test that case.
  ASSERT_EQ(want[2].Top[0].Value, "(none)");
  ASSERT_EQ(want[2].Top[1].Value, "(none)");
  // One pass, and the log cut into ranges counted side by side as a big
  // log is (a range boundary falls inside runs of one value).
  for (unsigned ranges : {0u, 1u, 2u, 3u, 7u, 2400u}) {
    // 0 stands for the ordinary call. 7 does not divide 2400, so the ranges cannot all be equal,
    // and 2400 ranges leave one trip for each on average.
    SCOPED_TRACE(ranges);
    WhatWorked w = ranges == 0 ? records::ComputeWhatWorked("LOG.DBF", moonAge)
                               : records::ComputeWhatWorkedInRanges("LOG.DBF", moonAge, ranges);
    EXPECT_EQ(w.Trips, 2400);
    EXPECT_EQ(w.Fish, std::accumulate(fish.begin(), fish.end(), std::int64_t(0)));
    EXPECT_FALSE(w.ReadError);
    ASSERT_EQ(w.Tables.size(), want.size());
    for (std::size_t t = 0; t < want.size(); ++t) {
      SCOPED_TRACE(want[t].Title);
      EXPECT_EQ(w.Tables[t].Title, want[t].Title);
      EXPECT_EQ(w.Tables[t].GroupCount, want[t].GroupCount);
      ASSERT_EQ(w.Tables[t].Top.size(), want[t].Top.size());
      for (std::size_t r = 0; r < want[t].Top.size(); ++r) {
        SCOPED_TRACE(want[t].Top[r].Value);
        EXPECT_EQ(w.Tables[t].Top[r].Value, want[t].Top[r].Value);
        EXPECT_EQ(w.Tables[t].Top[r].Trips, want[t].Top[r].Trips);
        EXPECT_EQ(w.Tables[t].Top[r].Fish, want[t].Top[r].Fish);
      }
    }
  }
}

// Counted in ranges side by side or in one pass, a log answers alike: a
// partial record at its end is left out, a log that is not there or cannot
// be read is a read error, and a read that fails after some blocks is too.
TEST(WhatWorked, RangesAnswerAFaultyLogAsOnePassDoes) {
  using tui::fileseam::FileStep;
  testing_support::TempDir dir;
  std::vector<app::TripRecord> trips;
  for (int i = 0; i < 3000; ++i)
    trips.push_back(Trip("06-21-1990", "Lure " + std::to_string(i % 9), i % 4));
  testing_support::WriteLog("LOG.DBF", trips);
  {
    // The stream is closed at the end of this block, which puts the added bytes in the file before
    // it is counted.
    std::ofstream tail("LOG.DBF", std::ios::binary | std::ios::app);
    tail << std::string(300, 'x');
  }
  struct Case {
    const char* what;
    const char* log;
    int readsBeforeFailing;  // -1: none fails
    bool readError;
    std::int64_t trips;  // -1: fewer than all
  };
  const Case cases[] = {{"a partial record at the end", "LOG.DBF", -1, false, 3000},
                        {"no such log", "NONE.DBF", -1, true, 0},
                        {"every read fails", "LOG.DBF", 0, true, 0},
                        {"reads fail after the first", "LOG.DBF", 1, true, -1}};
  for (const Case& c : cases) {
    for (unsigned ranges : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.what) + ", ranges " + std::to_string(ranges));
      // The ranges may be read from several threads at once, so the count of reads is atomic. It
      // starts again at 0 for each case and number of ranges.
      std::atomic<int> reads{0};
      tui::fileseam::ScopedFileFault fault([&](FileStep step, const std::string&) {
        // With 1 read allowed, the first fetch_add returns 0 and the read goes through; the second
        // returns 1 and gets EIO. With -1 the test stops before the counter and no read fails.
        return step == FileStep::Read && c.readsBeforeFailing >= 0 &&
                       reads.fetch_add(1) >= c.readsBeforeFailing
                   ? EIO
                   : 0;
      });
      WhatWorked w = records::ComputeWhatWorkedInRanges(c.log, {}, ranges);
      EXPECT_EQ(w.ReadError, c.readError);
      if (c.trips >= 0) {
        EXPECT_EQ(w.Trips, c.trips);
      } else {
        // How many trips the one good read yields depends on the block size and on which range
        // made it, so just the upper bound is checked.
        EXPECT_LT(w.Trips, 3000);
      }
    }
  }
}

// Short of memory, the count ends in std::bad_alloc for the command to
// answer (never an abort from a thread), or gives the whole right answer
// when a range gets no thread and is counted by the caller.
TEST(WhatWorked, RangesShortOfMemoryFailCleanly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  // The feature test stands in an #if of its own, because a preprocessor without __has_feature
  // cannot parse the call even after a false defined() on the same line.
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
#endif
  testing_support::TempDir dir;
  std::vector<app::TripRecord> trips;
  // Every trip has its own lure and colour, which makes 20,000 groups in each of those two tables
  // and so a real need for memory.
  for (int i = 0; i < 20000; ++i)
    trips.push_back(Trip(app::Julian2Date(2440000 + i), "Lure " + std::to_string(i), i % 7,
                         "Colour " + std::to_string(i)));
  testing_support::WriteLog("LOG.DBF", trips);
  // The right answer is worked out in the parent, before any limit is set, and each child gets it
  // through fork.
  const WhatWorked want = records::ComputeWhatWorkedInRanges("LOG.DBF", {}, 1);
  auto vmSize = [] {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmSize:", 0) == 0) return std::atol(line.c_str() + 7) * 1024L;
    return 0L;
  };
  for (long extraMb : {1, 10, 20, 30, 45, 80, 160}) {
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privilege. The parent and the later sizes stay unaffected.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit as{};
      // The limit is the child's present address space plus the extra, so the figure is headroom
      // for the count itself and not a total.
      as.rlim_cur = as.rlim_max = rlim_t(vmSize() + extraMb * 1048576L);
      setrlimit(RLIMIT_AS, &as);
      try {
        WhatWorked w = records::ComputeWhatWorkedInRanges("LOG.DBF", {}, 4);
        bool same = w.Trips == want.Trips && w.Tables.size() == want.Tables.size();
        for (std::size_t t = 0; same && t < w.Tables.size(); ++t)
          same = w.Tables[t].GroupCount == want.Tables[t].GroupCount &&
                 w.Tables[t].Top.front().Value == want.Tables[t].Top.front().Value;
        // _exit ends the child at once, without running the rest of the test program or flushing
        // output buffers copied from the parent. 0 means the same answer, 2 a different one and 3
        // std::bad_alloc.
        _exit(same ? 0 : 2);
      } catch (const std::bad_alloc&) {
        _exit(3);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An abort or a crash ends the child by a signal, so WIFEXITED is false and the test fails, as
    // it does for exit code 2. EXPECT lets the remaining sizes still be tried.
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3))
        << extraMb << " MB more: status " << status;
  }
}
