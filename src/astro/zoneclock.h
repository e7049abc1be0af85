// The legal clock of a place: the UTC offset, daylight time and abbreviation
// an IANA time zone ("America/Indiana/Indianapolis") keeps, read from the
// system's tz database (Debian's tzdata, /usr/share/zoneinfo or $TZDIR)
// through the C library's mktime and localtime_r.
//
// The C library reads the zone named by TZ, so each call sets TZ to the zone
// and puts the program's own value back before it returns; the program is
// single-threaded and nothing else reads the clock meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace astro {

struct ZoneClock {
  int OffsetSeconds = 0;     // clock time minus universal time (-18000 for EST)
  bool Daylight = false;     // daylight (summer) time
  std::string Abbreviation;  // "EST", "CDT", "AKST", "HST"; "LMT" before standard time
};

// The zone's name as tzdata spells it when tzdata knows it under that name,
// any letter case ("america/chicago" gives "America/Chicago"); empty when it
// does not. Only names of files below the zone directory are taken (no "..",
// no absolute path), and only files in the zone format.
std::string KnownZone(std::string_view name);

// The clock at local noon of each of `count` days from day number `first`
// (day numbers as app/dates.h counts them):
// where a zone changes its offset during a day, that day's figures use the
// offset at noon. The zone is one KnownZone took: the C library reads any
// other as universal time.
std::vector<ZoneClock> ZoneAtLocalNoons(const std::string& zone, std::int32_t first, int count);
ZoneClock ZoneAtLocalNoon(const std::string& zone, int month, int day, int year);

// The clock at one moment (seconds since 1970-01-01 00:00 UTC).
ZoneClock ZoneAt(const std::string& zone, std::int64_t utcSeconds);

}  // namespace astro
