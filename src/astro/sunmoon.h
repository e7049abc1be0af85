// Sun and moon times for one date and place: sunrise, sunset and day length,
// moonrise, moonset and the time between, both transits, the moon's phase and
// mean age, and the moon index that sizes the moon's feeding bars. Times are
// the clock time of the place: the clock of its IANA zone on the date when
// the place has one (astro/zoneclock.h), else the rule this program always
// used: a zone meridian taken from the longitude and the United States
// daylight rule.
//
// The method is a compact low-precision one (mean elements from 1 January
// 1980, the sun's equation of the centre, a short moon series and a fixed-point
// search for the moon's events). Minutes are cut, not rounded, so the clock
// texts run about half a minute early on average.
//
// SunMoonTimes is a pure computation; the chart prints its texts with
// PrintSunMoonTimes, and the creelbox-solunar command and the tests read the
// same result.
#pragma once

#include <string>
#include <string_view>

#include "astro/zoneclock.h"

namespace astro {

struct SunMoonResult {
  // ---- numbers the chart draws from (hours are zone clock time, 0..24) ----
  double SunTransit = 0;   // the sun's upper transit; -1 when the sun stays below the horizon then
  double MoonTransit = 0;  // the moon's upper transit (the search's estimate when it fails)
  double SunLength = 0;    // sunset - sunrise; 24 when the sun never sets, 0 when it never rises
  double MoonLength = 0;   // moonset - moonrise (from the search's estimates when one fails)
  int MoonIndex = 0;       // 0..13, the moon's bar width is looked up by it

  // ---- the events themselves ----
  bool SunRises = false;  // the sun rises and sets on the date (SunRise/SunSet hold the times)
  double SunRise = 0, SunSet = 0;
  bool MoonRises = false, MoonSets = false;  // the moon's search found that event
  double MoonRise = 0, MoonSet = 0;          // hours; the last estimate when not found
  double Phase = 0;  // illuminated fraction at local noon, cut to hundredths, 0..1
  double Age = 0;    // mean age of the moon in days, cut to hundredths, 0..29.53

  // ---- the zone ----
  int ZoneMeridian = 0;      // degrees west of Greenwich, a multiple of 15 (the rule's)
  bool Daylight = false;     // daylight time applies on the date
  int UtcOffsetHours = 0;    // clock time minus universal time (-5 for CDT), cut to hours
  int UtcOffsetSeconds = 0;  // the same in seconds (-18000; -20836 for Chicago's LMT)
  std::string Zone;          // "CST", "CDT"; by the rule "UT", "UT+1", "UT-11" outside
                             // 60..150 degrees west
  bool ByRule = true;        // the zone comes from the rule, not from the tz database

  // ---- texts as the chart shows them ----
  std::string SunRiseText;    // "  5:15  CDT", or " ** **  CDT" when the sun neither rises nor sets
  std::string SunSetText;     // " 20:29  CDT"
  std::string SunLengthText;  // " 15:13"; " 24:00" / "  0:00" without sunrise and sunset
  std::string MoonRiseText;   // "  3:37  CDT" or " ** **  CDT"
  std::string MoonSetText;    // " 19:53  CDT" or " ** **  CDT"
  std::string MoonLengthText;  // " 16:16"
  std::string PhaseText;       // " .01"
  std::string AgeText;         // " 28.28"
};

// Computes everything for latitude (degrees, north positive) and longitude
// (degrees, WEST positive) on month/day/year. region is the location's
// two-letter region code: "AZ" and "HI" never keep daylight time. Daylight
// time follows the United States rule of the date's year (from 2007 the
// second Sunday of March to the first Sunday of November; before 2007 the
// Sunday-based day-96-to-298 rule this program always used). A year below
// 1583 counts as 1583.
SunMoonResult SunMoonTimes(double latitude, double longitude, int month, int day, int year,
                           std::string_view region = {});

// The same computation on a given clock: the zone's offset, daylight time and
// abbreviation for the date (ZoneAtLocalNoon). Only the clock differs: the
// sun and moon are where they are.
SunMoonResult SunMoonTimes(double latitude, double longitude, int month, int day, int year,
                           const ZoneClock& clock);

// Marks the event texts of a result of the rule as such: "  7:06 ~CST"
// (the chart shows the mark for a place without a zone).
void MarkRuleZone(SunMoonResult& result);

// Writes the texts into the current window in light green on blue (26):
// rise, set and length of the sun on row 5 at columns 14, 42, 69, of the moon
// on row 7, the phase at row 9 column 37 and the age at row 9 column 56.
void PrintSunMoonTimes(const SunMoonResult& result);

// "hh:mm" as the chart shows it: hours cut to whole minutes, the hour right-
// aligned in three characters with a blank for a value that is not negative,
// then suffix. (5.25, "  CDT") gives "  5:15  CDT"; 17.5 gives " 17:30".
std::string FormatClock(double hours, std::string_view suffix = {});

}  // namespace astro
