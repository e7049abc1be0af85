/*
 * Tests the feeding periods first as plain functions, then the whole solunar command built on
 * them. The command tests go through helpers that supply fixed bar widths and a fixed current
 * date, catch both output streams as strings, and return the exit status, so expected texts do not
 * depend on the day of the run. One helper also supplies the real location list and zone table,
 * for tests that name a place or a zone. The last test, compiled only when the path of the built
 * program is defined, runs it through a shell and checks its status, messages and write errors.
 */
#include "astro/solunar.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/dates.h"
#include "app/tempdir.h"
#include "astro/feeding.h"
#include "astro/sunmoon.h"

namespace {

// Widths chosen for the tests: every sun bar 22 half cells (2 h 45 min),
// every moon bar 12 (1 h 30 min) but index 13's 21.
app::AppState Tables() {
  app::AppState s;
  // Every season row gets one width, so the sun figures below do not depend on which latitude band
  // or season is looked up.
  for (auto& row : s.BarWidthBySeason) row.fill(22);
  s.BarWidthByMoon.fill(12);
  // The one odd width: a bar of an odd number of half cells ends in the middle of an hour's
  // eighths, so 21 / 8 h is 2 h 37.5 min and shows whether half cells survive the arithmetic.
  s.BarWidthByMoon[13] = 21;
  return s;
}

TEST(Feeding, BandsAndSeasons) {
  // The lower edge of a band belongs to it: 35.9 is still band 2, 36 is band 3. Southern latitudes
  // are not mirrored, so -10 falls in band 1 with everything below 30.
  struct Band {
    double latitude;
    int band;
  } bands[] = {{29.9, 1}, {30, 2}, {35.9, 2}, {36, 3}, {41.85, 3},
               {42, 4},   {65, 4}, {-10, 1},  {0, 1}};
  for (const auto& b : bands) EXPECT_EQ(astro::LatitudeBand(b.latitude), b.band) << b.latitude;
  // Entry 0 is padding so that the month number indexes directly. Months m and 13 - m share a
  // season: June and July are 1, May and August 2, January and December 6.
  const int seasons[13] = {0, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(astro::SeasonIndex(m), seasons[m]) << m;
}

TEST(Feeding, BarsWhereTheChartDrawsThem) {
  // A transit at 12.87 hours is the 12:45 quarter, column 82; a bar of 12
  // characters starts 6 columns left of it, in the middle of its first cell.
  EXPECT_EQ(astro::BarColumn(12.87, 12), 76);
  // The sun below the horizon all day (transit -1): four columns left of midnight.
  EXPECT_EQ(astro::BarColumn(-1, 0), 27);

  astro::SunMoonResult r;
  r.SunTransit = 12.87;
  r.MoonTransit = 2.5;
  r.MoonIndex = 13;
  astro::FeedingPeriods f = astro::FeedingTimes(r, 41.85, 6, Tables());
  // A bar starts in the middle of a cell, so 22 half cells touch 12 characters (a half, ten whole,
  // a half). That puts the start 6 columns left of column 82.
  EXPECT_EQ(f.SunPrimary.Column, 76);
  // Midnight is column 31 and a column is a quarter hour: (76 - 31) / 4 = 11.25. The end adds 22
  // eighths of an hour, 2.75.
  EXPECT_DOUBLE_EQ(f.SunPrimary.Start, 11.25);
  EXPECT_DOUBLE_EQ(f.SunPrimary.End, 14.0);
  EXPECT_DOUBLE_EQ(f.SunSecondary.Start, 23.25);  // 48 columns to the right stays in the day
  // Moon: width 21 is 11 characters; the transit's column 41, less 5.
  EXPECT_EQ(f.MoonPrimary.Column, 36);
  EXPECT_DOUBLE_EQ(f.MoonPrimary.Start, 1.25);
  EXPECT_DOUBLE_EQ(f.MoonPrimary.End, 1.25 + 21 / 8.0);
  // The moon's second bar lies 12.5 hours after the first, not 12 as the sun's does: 36 + 50 = 86,
  // and (86 - 31) / 4 = 13.75.
  EXPECT_EQ(f.MoonSecondary.Column, 86);  // the opposite transit, 50 columns on
  EXPECT_DOUBLE_EQ(f.MoonSecondary.Start, 13.75);
}

int Solunar(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  // The date passed here stands for today and is used when the arguments name none. Both strings
  // are overwritten on each call, so a test can reuse one pair for several runs.
  int status = astro::SolunarCommand(args, "06-21-1990", Tables(), o, e);
  out = o.str();
  err = e.str();
  return status;
}

TEST(Solunar, PrintsTheChartsFiguresForEachDay) {
  std::string out, err;
  ASSERT_EQ(Solunar({"41.85", "87.65"}, out, err), 0) << err;
  // Minutes are cut from each figure separately, so a length can differ by one from the times
  // beside it: 5:15 to 20:29 is 15:14 apart, yet the length reads 15:13. The moon transit 11.73
  // goes to the nearest quarter, 11:45, and its bar of 21 starts five columns earlier, at 10:30.
  EXPECT_EQ(out,
            "06-21-1990  latitude 41.85  longitude 87.65 W  zone CDT (UT-5)\n"
            "  Sun   rise 5:15  set 20:29  length 15:13  transit 12.87 h\n"
            "  Moon  rise 3:37  set 19:53  length 16:15  transit 11.73 h\n"
            "  Phase .01  mean age 28.28 days  moon index 13\n"
            "  Primary feeding    sun 11:15-14:00  moon 10:30-13:07\n"
            "  Secondary feeding  sun 23:15-02:00  moon 23:00-01:37\n");
  ASSERT_EQ(Solunar({"41.85", "87.65", "12-31-1990", "--days", "3"}, out, err), 0) << err;
  EXPECT_NE(out.find("12-31-1990"), std::string::npos);
  // A blank line separates the days, hence the two line breaks before each later date. The count
  // includes the first day, so three days from December 31 end on January 2.
  EXPECT_NE(out.find("\n\n01-01-1991"), std::string::npos);
  EXPECT_NE(out.find("\n\n01-02-1991"), std::string::npos);
  EXPECT_EQ(out.find("01-03-1991"), std::string::npos);
}

TEST(Solunar, JsonHoldsTheSameFigures) {
  std::string out, err;
  ASSERT_EQ(
      Solunar({"--json", "41.85", "87.65", "01-18-1990", "--days=2", "--region", "IL"}, out, err),
      0)
      << err;
  EXPECT_EQ(out.substr(0, 2), "[\n");
  EXPECT_EQ(out.substr(out.size() - 2), "]\n");
  EXPECT_NE(out.find("\"date\": \"01-18-1990\""), std::string::npos);
  // The moon rises later from day to day, so now and then a calendar day has no moonrise. JSON
  // then carries null without quotes, not a placeholder text.
  EXPECT_NE(out.find("\"moonrise\": null"), std::string::npos) << "no moonrise that day";
  EXPECT_NE(out.find("\"zone\": \"CST\", \"utc_offset\": -6"), std::string::npos);
  EXPECT_NE(out.find("\"feeding\": {\"primary\": {\"sun\": {\"start\": \""), std::string::npos);
  EXPECT_NE(out.find("}}},\n  {\"date\": \"01-19-1990\""), std::string::npos);
}

TEST(Solunar, RegionAndEastLongitudes) {
  std::string out, err;
  ASSERT_EQ(Solunar({"33.45", "112.07", "07-01-2024", "--region", "AZ"}, out, err), 0);
  EXPECT_NE(out.find("zone MST (UT-7)"), std::string::npos) << out;
  // Longitudes count positive to the west, so Berlin's is negative and must be read as a number
  // although it begins with a dash. Its nearest zone meridian is 15 degrees east, which has no
  // name here and prints as an offset only.
  ASSERT_EQ(Solunar({"52.52", "-13.4", "06-21-1990"}, out, err), 0);
  EXPECT_NE(out.find("zone UT+1\n"), std::string::npos) << out;
}

TEST(Solunar, BadArgumentsGetTheUsageAndStatus2) {
  // The limits are probed just outside: latitude 91, longitude 181, 0 and 3661 days. The entry
  // "nan" matters because it can parse as a number and compares false with every bound, so a test
  // for "too small or too large" alone would let it through.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"41.85"},
      {"41.85", "west"},
      {"91", "87.65"},
      {"41.85", "181"},
      {"41.85", "87.65", "02-30-2024"},
      {"41.85", "87.65", "2024-06-21"},
      {"41.85", "87.65", "01-05-1500"},
      {"41.85", "87.65", "--days", "0"},
      {"41.85", "87.65", "--days", "3661"},
      {"41.85", "87.65", "--days"},
      {"41.85", "87.65", "--days", "x"},
      {"41.85", "87.65", "--region", "ARIZONA"},
      {"41.85", "87.65", "--color"},
      {"41.85", "87.65", "06-21-1990", "extra"},
      {"nan", "87.65"},
  };
  for (const auto& args : cases) {
    std::string out, err, joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(Solunar(args, out, err), 2) << joined;
    EXPECT_TRUE(out.empty()) << joined;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(err.rfind("creelbox-solunar: ", 0), 0u) << joined;
    EXPECT_NE(err.find(astro::SolunarUsage()), std::string::npos) << joined;
  }
  std::string echoed, said;
  // The option holds the escape sequence that sets a terminal's window title. The message must
  // show its control characters as question marks, or printing the error would act on the user's
  // terminal.
  Solunar({"41.85", "87.65", "--\x1b]0;title\x07"}, echoed, said);
  EXPECT_NE(said.find("unknown option --?]0;title?"), std::string::npos) << said;
  std::string out, err;
  EXPECT_EQ(Solunar({"--help"}, out, err), 0);
  EXPECT_EQ(out, astro::SolunarUsage());
}

// The built location list and its zones, for --place.
int SolunarWithList(const std::vector<std::string>& args, std::string& out, std::string& err) {
  app::AppState tables = Tables();
  tables.LocationFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
  tables.ZoneFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ";
  std::ostringstream o, e;
  int status = astro::SolunarCommand(args, "06-21-1990", tables, o, e);
  out = o.str();
  err = e.str();
  return status;
}

TEST(Solunar, APlaceOfTheListBringsItsCoordinatesAndZone) {
  std::string out, err;
  ASSERT_EQ(SolunarWithList({"--place", "Indianapolis, IN", "01-02-2027"}, out, err), 0) << err;
  // No region or zone is given: the zone comes with the place. Longitude alone would put 86.16 W
  // on Central time, with sunrise at 7:06 instead of 8:06.
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "01-02-2027  latitude 39.77  longitude 86.16 W  zone EST (UT-5)  Indianapolis, IN  "
            "America/Indiana/Indianapolis");
  EXPECT_NE(out.find("  Sun   rise 8:06  set "), std::string::npos) << out;
  // Letter case and blanks do not count; --tz names another clock.
  ASSERT_EQ(SolunarWithList({"--place= indianapolis ,in ", "01-02-2027", "--tz", "america/chicago"},
                            out, err),
            0)
      << err;
  EXPECT_NE(out.find("zone CST (UT-6)  Indianapolis, IN  America/Chicago\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  Sun   rise 7:06  set "), std::string::npos) << out;
  // Any zone of the tz database, also one whose offset has minutes.
  ASSERT_EQ(SolunarWithList({"22.57", "-88.36", "06-21-1990", "--tz=Asia/Kolkata"}, out, err), 0);
  EXPECT_NE(out.find("zone IST (UT+5:30)  Asia/Kolkata\n"), std::string::npos) << out;

  // Each row pairs arguments with the expected status. A place already brings coordinates and a
  // zone, so it excludes typed coordinates and a region; a named zone excludes a region likewise.
  const std::vector<std::pair<std::vector<std::string>, int>> refused = {
      {{"--place", "Atlantis, IN"}, 2},
      {{"--place", "Indianapolis"}, 2},
      {{"--place", "Indianapolis, IN", "39.77", "86.16"}, 2},
      {{"--place", "Indianapolis, IN", "--region", "IN"}, 2},
      {{"41.85", "87.65", "--tz", "Mars/Olympus_Mons"}, 2},
      {{"41.85", "87.65", "--tz", "../../etc/passwd"}, 2},
      {{"41.85", "87.65", "--tz", "America/Chicago", "--region", "IL"}, 2},
      {{"41.85", "87.65", "--tz"}, 2},
  };
  for (const auto& [args, status] : refused) {
    // The failure text uses the second argument, so every row needs at least two.
    EXPECT_EQ(SolunarWithList(args, out, err), status) << args[1];
    EXPECT_TRUE(out.empty()) << args[1];
  }
  // The calendar file of a place: its own clock's periods, named after it.
  ASSERT_EQ(SolunarWithList({"--place", "Indianapolis, IN", "01-02-2027", "--ics"}, out, err), 0)
      << err;
  // In iCalendar text a bare comma separates values, so the one in the name is escaped; the format
  // also ends its lines with CR LF.
  EXPECT_NE(out.find("LOCATION:Indianapolis\\, IN\r\n"), std::string::npos) << out;
  // Its first event, the primary sun period, at the time the JSON gives
  // on the Eastern clock, five hours behind.
  std::string json;
  ASSERT_EQ(SolunarWithList({"--place", "Indianapolis, IN", "01-02-2027", "--json"}, json, err), 0);
  const std::size_t at = json.find("\"start_iso\": \"2027-01-02T");
  ASSERT_NE(at, std::string::npos) << json;
  // The matched key, its punctuation and the date with its T take 25 characters, so the hour is at
  // 25, the minute at 28 and the offset at 30.
  const int hour = std::stoi(json.substr(at + 25, 2)), minute = std::stoi(json.substr(at + 28, 2));
  EXPECT_EQ(json.substr(at + 30, 6), "-05:00");
  char start[64];
  // The calendar gives UTC. A period around the midday transit begins well before 19:00 Eastern,
  // so adding 5 to the hour stays below 24 and keeps the date.
  std::snprintf(start, sizeof start, "DTSTART:20270102T%02d%02d00Z\r\n", hour + 5, minute);
  EXPECT_EQ(out.find("DTSTART:"), out.find(start)) << start << out;
  app::AppState noList = Tables();
  noList.LocationFile = "no-such-DBFV2.OVL";
  std::ostringstream o, e;
  // An unreadable list gives status 1, which keeps a failing file apart from wrong arguments,
  // status 2.
  EXPECT_EQ(astro::SolunarCommand({"--place", "Indianapolis, IN"}, "06-21-1990", noList, o, e), 1);
  EXPECT_NE(e.str().find("cannot read the location list no-such-DBFV2.OVL"), std::string::npos);
}

TEST(Solunar, JsonEscapesThePlaceAndZoneOfTheList) {
  // A hand-edited list may hold quotes, backslashes and tabs in a name, and
  // its zone table anything in a zone: the JSON stays JSON.
  testing_support::TempDir dir;
  // The record has fixed columns: name in 0 to 19, state at 20, latitude at 32, longitude at 47,
  // 56 characters in all before CR LF. Changing the name means adjusting its padding, which the
  // size check of 58 guards.
  const std::string line = std::string("Bass \"Lake\"\\\tDock   IN") + std::string(10, ' ') +
                           "39.10" + std::string(10, ' ') + "86.40    \r\n";
  ASSERT_EQ(line.size(), 58u);
  testing_support::WriteText("LIST.OVL", line);
  // A zone line starts with the same 22 characters of name and state as its location record, and
  // the zone name follows.
  testing_support::WriteText("LIST.TZ", line.substr(0, 22) + "Odd\"Zone\r\n");
  app::AppState tables = Tables();
  tables.LocationFile = "LIST.OVL";
  tables.ZoneFile = "LIST.TZ";
  std::ostringstream o, e;
  ASSERT_EQ(astro::SolunarCommand({"--place", "Bass \"Lake\"\\\tDock, IN", "--json"}, "06-21-1990",
                                  tables, o, e),
            0)
      << e.str();
  const std::string json = o.str();
  EXPECT_NE(json.find("\"place\": \"Bass \\\"Lake\\\"\\\\\\u0009Dock, IN\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"tz\": \"Odd\\\"Zone\""), std::string::npos) << json;
}

TEST(Solunar, RegionTakesTheCodesOfStatesDcAndTerritoriesInAnyCase) {
  std::string out, err;
  for (const char* code : {"AZ", "az", "Hi", "DC", "pr", "VI", "GU", "AS", "MP", "WY"})
    EXPECT_EQ(Solunar({"33.45", "112.07", "07-01-2024", "--region", code}, out, err), 0) << code;
  // In July this longitude would otherwise give daylight time, so MST proves that the lower case
  // code reaches the daylight rule and is not merely accepted.
  EXPECT_NE(Solunar({"33.45", "112.07", "07-01-2024", "--region=az"}, out, err), 2);
  EXPECT_NE(out.find("zone MST (UT-7)"), std::string::npos) << "lower case az keeps standard time";
  for (const char* code : {"XX", "ZZ", "A1", "QC", "", "A", "AZZ", "--"})
    EXPECT_EQ(Solunar({"33.45", "112.07", "--region", code}, out, err), 2) << code;
}

TEST(Solunar, DoubleDashEndsTheOptions) {
  std::string out, err;
  // An east longitude after "--" is a number, and so is anything else.
  ASSERT_EQ(Solunar({"--days", "1", "--", "52.52", "-13.4", "06-21-1990"}, out, err), 0) << err;
  EXPECT_NE(out.find("zone UT+1\n"), std::string::npos) << out;
  EXPECT_EQ(Solunar({"--", "41.85", "87.65", "--json"}, out, err), 2) << "--json is a date here";
  // After the double dash this is the first positional argument, a latitude that is no number, so
  // no help is printed.
  EXPECT_EQ(Solunar({"--", "--help"}, out, err), 2);
}

TEST(Solunar, JsonGivesIsoDatesAndLocalTimesWithTheirOffset) {
  std::string out, err;
  ASSERT_EQ(Solunar({"41.85", "87.65", "06-21-1990", "--json"}, out, err), 0) << err;
  EXPECT_NE(out.find("\"date\": \"06-21-1990\", \"date_iso\": \"1990-06-21\""), std::string::npos);
  EXPECT_NE(out.find("\"sunrise\": \"5:15\""), std::string::npos);
  EXPECT_NE(out.find("\"sunrise_iso\": \"1990-06-21T05:15-05:00\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"sunset_iso\": \"1990-06-21T20:29-05:00\""), std::string::npos);
  EXPECT_NE(out.find("\"moonrise_iso\": \"1990-06-21T03:37-05:00\""), std::string::npos);
  // The secondary sun period runs past midnight into the next day.
  EXPECT_NE(out.find("{\"start\": \"23:15\", \"end\": \"02:00\", \"start_iso\": "
                     "\"1990-06-21T23:15-05:00\", \"end_iso\": \"1990-06-22T02:00-05:00\"}"),
            std::string::npos)
      << out;
  // No event: null beside the null text.
  ASSERT_EQ(Solunar({"41.85", "87.65", "01-18-1990", "--json"}, out, err), 0);
  EXPECT_NE(out.find("\"moonrise_iso\": null"), std::string::npos);

  // Hours count from local midnight of the day and may lie outside 0 to 24: 24.5 on December 31
  // becomes 00:30 on January 1, and -0.25 on January 1 becomes 23:45 the day before. The offset is
  // in seconds east of UTC; its seconds are written only when present, as in -21036, which is
  // -05:50:36.
  struct Case {
    std::int32_t day;
    double hours;
    int offset;
    const char* iso;
  } cases[] = {
      {app::DayNumber(6, 21, 1990), 5.25, -18000, "1990-06-21T05:15-05:00"},
      {app::DayNumber(12, 31, 1990), 24.5, -21600, "1991-01-01T00:30-06:00"},
      {app::DayNumber(1, 1, 1991), -0.25, 19800, "1990-12-31T23:45+05:30"},
      {app::DayNumber(6, 21, 1850), 4.4, -21036, "1850-06-21T04:24-05:50:36"},
      {app::DayNumber(6, 21, 1990), 12, 0, "1990-06-21T12:00+00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(astro::IsoLocalTime(c.day, c.hours, c.offset), c.iso);
}

#ifdef CREELBOX_SOLUNAR
// The installed command: reads the table file beside it, says how to use it.
TEST(Solunar, TheBuiltCommandRuns) {
  // The output read is standard error too, or only that when standard output
  // goes elsewhere.
  auto run = [](const std::string& args, std::string& out, const char* redirect = " 2>&1") {
    // The program path is quoted for the shell, but the arguments are not, so a test must quote
    // any that contain blanks.
    std::string command = std::string("'") + CREELBOX_SOLUNAR + "' " + args + redirect;
    FILE* p = popen(command.c_str(), "r");
    out.clear();
    char buf[512];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The pipe is read to its end before this wait; otherwise a program with much output could
    // block on a full pipe and never exit.
    int status = pclose(p);
    // A program ended by a signal has no exit status; -1 keeps it from passing for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  EXPECT_EQ(run("41.85 87.65 06-21-1990", out), 0) << out;
  EXPECT_NE(out.find("  Sun   rise 5:15  set 20:29  length 15:13"), std::string::npos) << out;
  EXPECT_NE(out.find("  Primary feeding    sun "), std::string::npos) << out;
  EXPECT_EQ(run("41.85", out), 2);
  EXPECT_NE(out.find("usage: creelbox-solunar LAT LON_WEST"), std::string::npos) << out;
  // It finds the location list beside it for --place.
  EXPECT_EQ(run("--place 'Indianapolis, IN' 01-02-2027", out), 0) << out;
  EXPECT_NE(out.find("  Sun   rise 8:06  set "), std::string::npos) << out;
  // A full disk is an error, not a success.
  for (const char* args : {"41.85 87.65 06-21-1990 --days 400", "41.85 87.65 --json", "--help"}) {
    // The order of the redirections matters: standard error is first joined to the pipe, then
    // standard output alone goes to the device that fails every write as full. Reversed, the
    // message would be lost there too. Short outputs may fail only when buffers are flushed at the
    // end, so both long and short ones are tried.
    EXPECT_EQ(run(args, out, " 2>&1 >/dev/full"), 1) << args;
    EXPECT_NE(out.find("creelbox-solunar: cannot write the output: No space left on device"),
              std::string::npos)
        << out;
  }
}
#endif

}  // namespace
