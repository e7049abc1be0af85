#include "astro/sunmoon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "app/dates.h"
#include "astro/zoneclock.h"
#include "support/screen_test.h"
#include "tui/screen_virtual.h"

namespace {

using astro::SunMoonResult;
using astro::SunMoonTimes;

// Longitude counts positive to the west, so places east of Greenwich are negative, as Berlin is at
// -13.4 below.
constexpr double CHICAGO_LAT = 41.85, CHICAGO_LON = 87.65;

TEST(SunMoonTimes, ChicagoFiguresToTheCharacter) {
  struct Case {
    int month, day, year;
    const char *sunRise, *sunSet, *moonRise, *moonSet, *phase, *age;
  } cases[] = {
      {6, 21, 1990, "  5:15  CDT", " 20:29  CDT", "  3:37  CDT", " 19:53  CDT", " .01", " 28.28"},
      {12, 21, 1990, "  7:14  CST", " 16:22  CST", " 10:02  CST", " 20:52  CST", " .17", " 4.57"},
  };
  for (const auto& c : cases) {
    SunMoonResult r = SunMoonTimes(CHICAGO_LAT, CHICAGO_LON, c.month, c.day, c.year);
    SCOPED_TRACE(app::FormatDate(c.month, c.day, c.year));
    EXPECT_EQ(r.SunRiseText, c.sunRise);
    EXPECT_EQ(r.SunSetText, c.sunSet);
    EXPECT_EQ(r.MoonRiseText, c.moonRise);
    EXPECT_EQ(r.MoonSetText, c.moonSet);
    EXPECT_EQ(r.PhaseText, c.phase);
    EXPECT_EQ(r.AgeText, c.age);
  }
  SunMoonResult june = SunMoonTimes(CHICAGO_LAT, CHICAGO_LON, 6, 21, 1990);
  EXPECT_NEAR(june.SunLength, 15.22, 0.005);
  EXPECT_EQ(june.SunLengthText, " 15:13");
}

}  // namespace

namespace {

SunMoonResult Chicago(int month, int day, int year) {
  return SunMoonTimes(CHICAGO_LAT, CHICAGO_LON, month, day, year);
}

TEST(SunMoonTimes, DaylightTimeByTheRuleOfTheYear) {
  struct Case {
    int month, day, year;
    const char* zone;
  } cases[] = {
      // Before 2007: the Sunday on or before the date (a Saturday's own day)
      // falls in year days 96 to 298.
      {4, 6, 1990, "CST"},  // Friday, its Sunday is year day 91
      {4, 7, 1990, "CDT"},  // Saturday, year day 97
      {4, 8, 1990, "CDT"},
      {10, 26, 1990, "CDT"},  // Friday, its Sunday is year day 294
      {10, 27, 1990, "CST"},  // Saturday, year day 300
      // Before 11 June 1989 the weekday still counts from Sunday.
      {4, 5, 1985, "CST"},  // Friday, its Sunday is year day 90
      {4, 6, 1985, "CDT"},  // Saturday, year day 96
      {4, 7, 1985, "CDT"},  // Sunday
      // From 2007: second Sunday of March to the first Sunday of November.
      {3, 9, 2024, "CST"},
      {3, 10, 2024, "CDT"},
      {3, 20, 2024, "CDT"},  // the older rule would still say standard time
      {11, 2, 2024, "CDT"},
      {11, 3, 2024, "CST"},
      {3, 11, 2007, "CDT"},
      {3, 10, 2007, "CST"},
  };
  for (const auto& c : cases) {
    SunMoonResult r = Chicago(c.month, c.day, c.year);
    EXPECT_EQ(r.Zone, c.zone) << app::FormatDate(c.month, c.day, c.year);
    EXPECT_EQ(r.SunRiseText.substr(6), std::string("  ") + c.zone);
  }
}

TEST(SunMoonTimes, ArizonaAndHawaiiKeepStandardTime) {
  // The same coordinates and date give MST or MDT by the state code alone, and the code is
  // accepted in lower case too.
  EXPECT_EQ(SunMoonTimes(33.45, 112.07, 7, 1, 2024, "AZ").Zone, "MST");
  EXPECT_EQ(SunMoonTimes(33.45, 112.07, 7, 1, 2024, "NM").Zone, "MDT");
  EXPECT_EQ(SunMoonTimes(33.45, 112.07, 7, 1, 1990, "az").Zone, "MST");
  SunMoonResult honolulu = SunMoonTimes(21.3, 157.86, 7, 1, 2024, "HI");
  EXPECT_EQ(honolulu.Zone, "AST");  // the 150-degree meridian's standard time
  EXPECT_EQ(honolulu.UtcOffsetHours, -10);
}

// A zone reaches 10 degrees west of its meridian, that edge included: 85.0 still belongs to 75,
// while 85.1 goes to 90.
TEST(SunMoonTimes, ZoneMeridianBoundaries) {
  struct Case {
    double longitude;
    int meridian;
    const char* zone;  // in June, so in daylight time where it applies
  } cases[] = {
      {85.0, 75, "EDT"}, {85.1, 90, "CDT"},    {70.0, 60, "ADT"},
      {70.1, 75, "EDT"}, {160.0, 150, "ADT"},  {160.1, 165, "UT-11"},
      {-2.35, 0, "UT"},  {-13.4, -15, "UT+1"}, {55.0, 45, "UT-3"},
  };
  for (const auto& c : cases) {
    SunMoonResult r = SunMoonTimes(45, c.longitude, 6, 21, 1990);
    EXPECT_EQ(r.ZoneMeridian, c.meridian) << c.longitude;
    EXPECT_EQ(r.Zone, c.zone) << c.longitude;
  }
  // Outside the named zones the clock is that meridian's standard time.
  SunMoonResult berlin = SunMoonTimes(52.52, -13.4, 6, 21, 1990);
  EXPECT_FALSE(berlin.Daylight);
  EXPECT_EQ(berlin.SunRiseText, "  3:43  UT+1");
}

TEST(SunMoonTimes, MoonIndexCycle) {
  struct Case {
    int month, day, year, index;
  } cases[] = {
      {2, 5, 1990, 13}, {2, 6, 1990, 12}, {2, 18, 1990, 0}, {2, 19, 1990, 0},
      {2, 20, 1990, 1}, {3, 4, 1990, 13}, {3, 5, 1990, 12}, {2, 4, 1990, 12},
      {1, 22, 1990, 0}, {1, 21, 1990, 1}, {1, 9, 1990, 13},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Chicago(c.month, c.day, c.year).MoonIndex, c.index)
        << app::FormatDate(c.month, c.day, c.year);
}

TEST(SunMoonTimes, PolarDayAndNight) {
  SunMoonResult night = SunMoonTimes(70, 87.65, 12, 21, 1990);
  EXPECT_EQ(night.SunTransit, -1);
  EXPECT_FALSE(night.SunRises);
  EXPECT_EQ(night.SunRiseText, " ** **  CST");
  EXPECT_EQ(night.SunSetText, " ** **  CST");
  EXPECT_EQ(night.SunLengthText, "  0:00");
  // Polar day shows the same asterisks as polar night, so only the length and the transit tell the
  // two apart.
  SunMoonResult day = SunMoonTimes(70, 87.65, 6, 21, 1990);
  EXPECT_GT(day.SunTransit, 12);
  EXPECT_EQ(day.SunRiseText, " ** **  CDT");
  EXPECT_EQ(day.SunLengthText, " 24:00");
  EXPECT_EQ(day.SunLength, 24);
  struct Pole {
    double latitude;
    int month;
    const char* length;
  } poles[] = {{90, 12, "  0:00"}, {90, 6, " 24:00"}, {-90, 12, " 24:00"}, {-90, 6, "  0:00"}};
  for (const auto& p : poles)
    EXPECT_EQ(SunMoonTimes(p.latitude, 0, p.month, 21, 2024).SunLengthText, p.length)
        << p.latitude << " " << p.month;
}

// Minutes are cut, not rounded: 23.999 hours is 23:59.94 and stays 23:59. Hours round down, so
// -0.5 becomes hour -1 plus 30 minutes.
TEST(FormatClock, HoursAndMinutesCut) {
  struct Case {
    double hours;
    const char* suffix;
    const char* text;
  } cases[] = {
      {5.25, "  CDT", "  5:15  CDT"}, {17.5, "", " 17:30"},   {0, "", "  0:00"},
      {23.999, "", " 23:59"},         {9.9999, "", "  9:59"}, {-0.5, "", " -1:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(astro::FormatClock(c.hours, c.suffix), c.text);
}

class SunMoonDisplay : public testing_support::ScreenTest {};

TEST_F(SunMoonDisplay, TextsGoToTheirPlacesInLightGreen) {
  int h = tui::NewWindowHandle();
  // PrintSunMoonTimes is given only the result and no handle, so the window has to be defined and
  // displayed before the call.
  tui::DefineWindow(h, 13, 79, 0x13, 0, 0, 0, tui::WF_CLOSE);
  tui::DisplayWindow(h, 13, 0, 11, 77);
  astro::PrintSunMoonTimes(Chicago(6, 21, 1990));
  tui::WindowInfo w = tui::GetWindowInfo(h);
  struct Place {
    int row, col;
    const char* text;
  } places[] = {
      {5, 14, "  5:15  CDT"}, {5, 42, " 20:29  CDT"}, {5, 69, " 15:13"}, {7, 14, "  3:37  CDT"},
      {7, 42, " 19:53  CDT"}, {7, 69, " 16:15"},      {9, 37, " .01"},   {9, 56, " 28.28"},
  };
  // The window's row r, column c lies at screen row top + r, column left + c.
  for (const auto& p : places) {
    // The length includes the leading blanks, so the padding and its colour are checked along with
    // the digits.
    int len = int(std::string(p.text).size());
    EXPECT_EQ(tui::virt::RowText(w.top + p.row, w.left + p.col, len), p.text)
        << p.row << "," << p.col;
    // Attribute 26 is 0x1A, light green (10) on blue (1).
    for (int i = 0; i < len; ++i)
      EXPECT_EQ(tui::virt::AttrAt(w.top + p.row, w.left + p.col + i), 26);
  }
}

TEST(SunMoonTimes, AZoneClockMovesTheClockTextsAndNothingElse) {
  // Indianapolis lies west of the rule's boundary (85.05 degrees) but keeps
  // Eastern time: the rule says 7:06 CST, its zone 8:06 EST.
  const double lat = 39.77, lon = 86.16;
  SunMoonResult rule = SunMoonTimes(lat, lon, 1, 2, 2027, "IN");
  SunMoonResult zone = SunMoonTimes(
      lat, lon, 1, 2, 2027, astro::ZoneAtLocalNoon("America/Indiana/Indianapolis", 1, 2, 2027));
  EXPECT_EQ(rule.SunRiseText, "  7:06  CST");
  EXPECT_EQ(zone.SunRiseText, "  8:06  EST");
  EXPECT_EQ(zone.Zone, "EST");
  EXPECT_FALSE(zone.ByRule);
  EXPECT_EQ(zone.UtcOffsetSeconds, -18000);
  // The sun exactly; the moon's search starts from the clock's noon, so it
  // settles within its limit of convergence (well under a second).
  for (auto [a, b, within] : {std::tuple{rule.SunRise, zone.SunRise, 1e-9},
                              {rule.SunSet, zone.SunSet, 1e-9},
                              {rule.SunTransit, zone.SunTransit, 1e-9},
                              {rule.MoonRise, zone.MoonRise, 1e-3},
                              {rule.MoonSet, zone.MoonSet, 1e-3},
                              {rule.MoonTransit, zone.MoonTransit, 1e-3}})
    EXPECT_NEAR(std::fmod(b - a + 24, 24), 1.0, within);
  EXPECT_NEAR(zone.SunLength, rule.SunLength, 1e-9);
  EXPECT_NEAR(zone.MoonLength, rule.MoonLength, 1e-3);
  EXPECT_EQ(zone.MoonRiseText.substr(0, 6), "  3:37");
  EXPECT_EQ(rule.MoonRiseText.substr(0, 6), "  2:37");
  EXPECT_EQ(zone.PhaseText, rule.PhaseText);
  EXPECT_EQ(zone.AgeText, rule.AgeText);
  EXPECT_EQ(zone.MoonIndex, rule.MoonIndex);

  // A four-letter abbreviation and the mark of the rule.
  SunMoonResult anchorage = SunMoonTimes(61.22, 149.9, 7, 1, 2024,
                                         astro::ZoneAtLocalNoon("America/Anchorage", 7, 1, 2024));
  EXPECT_EQ(anchorage.SunRiseText.substr(6), "  AKDT");
  astro::MarkRuleZone(rule);
  EXPECT_EQ(rule.SunRiseText, "  7:06 ~CST");
  EXPECT_EQ(rule.MoonSetText.substr(6), " ~CST");
  EXPECT_EQ(rule.SunLengthText.find('~'), std::string::npos);
}

}  // namespace
