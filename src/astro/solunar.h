// creelbox-solunar: the Solar/Lunar chart's figures for a shell or a script.
//
//   creelbox-solunar LAT LON_WEST [MM-DD-YYYY] [--days N] [--tz ZONE | --region XX]
//                    [--json | --ics]
//   creelbox-solunar --place "NAME, ST" [MM-DD-YYYY] [--days N] [--tz ZONE] [--json | --ics]
//
// For each day from the date (today when none is given) it prints the texts
// the chart shows (sun and moon rise, set and length, phase, mean age, zone),
// both transits in hours, the moon index, and the primary and secondary
// feeding periods as clock times, from the same computation as the chart and
// the bar widths of the table file DBFV4.OVL. With --ics it writes the
// feeding periods as an iCalendar file instead.
//
// The clock is the one of an IANA zone from the tz database: --tz names it,
// --place takes a listed place's coordinates and zone. Without either, the
// zone comes from the longitude by the chart's old rule (--region AZ or HI:
// no daylight time).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "astro/feeding.h"
#include "astro/sunmoon.h"

namespace astro {

constexpr int SOLUNAR_MAX_DAYS = 3660;

// Where the days are computed and on which clock.
struct SolunarPlace {
  double Latitude = 0, Longitude = 0;  // degrees, north and west positive
  std::string Name;                    // "Indianapolis, IN" for --place, else empty
  std::string Zone;                    // IANA name; empty = the longitude rule
  std::string Region;                  // the rule's region code (AZ, HI: no daylight time)
};

// One day's figures as the command prints them.
struct SolunarDay {
  std::int32_t DayNumber = 0;
  std::string Date;  // MM-DD-YYYY
  SunMoonResult Times;
  FeedingPeriods Feeding;
};

// The figures of `count` days from day number `first` at a place.
std::vector<SolunarDay> SolunarDays(const SolunarPlace& place, std::int32_t first, int count,
                                    const app::AppState& tables);

// "1990-06-21T05:15-05:00": a time of the day given in hours on the clock of
// that day (cut to the minute as the chart cuts it; below 0 or from 24 on it
// falls on the day before or after) with the day's UTC offset.
std::string IsoLocalTime(std::int32_t dayNumber, double hours, int offsetSeconds);
// "1990-06-21".
std::string IsoDate(std::int32_t dayNumber);

// Runs the command on its arguments (without the program name). today is the
// date text used when none is given; tables holds the bar widths and the
// paths of the location list and its zone table (for --place); nowSeconds
// (UTC, since 1970) stamps the events of --ics. Returns the exit status: 0;
// 1 when the output cannot be written or a file it needs cannot be read; 2
// after the usage message on bad arguments.
int SolunarCommand(const std::vector<std::string>& args, const std::string& today,
                   const app::AppState& tables, std::ostream& out, std::ostream& err,
                   std::int64_t nowSeconds = 0);

// The usage text, ending in a line break.
std::string SolunarUsage();

}  // namespace astro
