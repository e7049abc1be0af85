// The feeding periods as an iCalendar file (RFC 5545) that any calendar
// program imports: one event per primary and secondary period of the sun and
// of the moon for each day, in universal time.
//
// An event's UID is made of the place's coordinates, the day and the period,
// so importing a new file for the same spot updates the events of an earlier
// import instead of adding them twice. A period belongs to the day whose
// chart draws it, also when it runs past midnight into the next day.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/appstate.h"
#include "astro/sunmoon.h"

namespace astro {

// The spot the periods are computed for.
struct FeedingPlace {
  double Latitude = 0, Longitude = 0;  // degrees, north and WEST positive
  std::string Region;                  // two-letter code, as SunMoonTimes takes it
  std::string Name;                    // the events' LOCATION (UTF-8); coordinates when empty
  std::string Zone = {};               // IANA zone of the clock; empty = the longitude rule
};

// Universal time, in minutes since 1 January 1970, of `minute` minutes after
// the zone midnight that begins day `dayNumber` (below 0 or from 1440 on in
// the day before or after), whose computation is `day`. Without one, the
// day's own UTC offset is used.
using ZoneToUtc =
    std::function<std::int64_t(std::int32_t dayNumber, long minute, const SunMoonResult& day)>;

// The calendar of `days` days from day number firstDay. stampSeconds (since
// 1970, UTC) is the events' DTSTAMP: when the file was made. Lines end in
// CRLF and are folded at 75 octets.
std::string FeedingCalendar(const FeedingPlace& place, std::int32_t firstDay, int days,
                            const app::AppState& tables, std::int64_t stampSeconds,
                            const ZoneToUtc& toUtc = {});

// ---- iCalendar text, for the calendar and its tests ----

// A TEXT value with backslash, semicolon, comma and line breaks escaped.
std::string IcsText(std::string_view text);
// One content line folded at 75 octets (a continuation starts with a blank,
// and a UTF-8 character is never split), each piece ending in CRLF.
std::string IcsLine(std::string_view line);
// "19900621T190700Z" for seconds since 1970 (UTC).
std::string IcsUtcTime(std::int64_t seconds);

}  // namespace astro
