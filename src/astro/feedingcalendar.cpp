/*
 * Builds the iCalendar text of the feeding periods, day by day. FeedingCalendar writes the header,
 * computes the sun and moon of each day, turns them into four bars and has AppendEvent write one
 * event for each. Bar edges are minutes from the zone's midnight until UtcMinutes makes them
 * universal time. Free text passes through IcsText first, and each line through IcsLine, which
 * folds it and ends it; escaping has to come before folding, because the fold's own line breaks
 * must stay unescaped.
 */
#include "astro/feedingcalendar.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/dates.h"
#include "astro/feeding.h"
#include "astro/zoneclock.h"

namespace astro {
namespace {

constexpr std::int32_t UNIX_EPOCH_DAY = 2440588;  // the day number of 1 January 1970
// Counts the bytes of a piece without its closing CR LF.
constexpr std::size_t FOLD_OCTETS = 75;
constexpr const char* PRODUCT = "-//Creelbox//creelbox-solunar feeding times//EN";

// Division in C++ cuts toward zero; this one rounds down, so that second -1 falls on day -1 and
// not on day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// "41.8500N" / "87.6500W": a coordinate as the UIDs spell it, so that the
// same spot typed as 41.85 or 41.850 gives the same events.
std::string Coordinate(double degrees, char positive, char negative) {
  char buf[32];
  // Rounding before the letter is chosen makes -0.00001 come out as 0.0000N, the same key as 0.
  double rounded = std::round(std::fabs(degrees) * 10000) / 10000;
  std::snprintf(buf, sizeof buf, "%.4f%c", rounded,
                degrees < 0 && rounded != 0 ? negative : positive);
  return buf;
}

std::string Degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string PlaceName(const FeedingPlace& p) {
  if (!p.Name.empty()) return p.Name;
  return Degrees(std::fabs(p.Latitude)) + (p.Latitude < 0 ? " S, " : " N, ") +
         Degrees(std::fabs(p.Longitude)) + (p.Longitude < 0 ? " E" : " W");
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

struct Period {
  const char* body;  // "sun", "moon"
  const char* kind;  // "primary", "secondary"
  const FeedingBar* bar;
};

// What the four events of one day share. The place, the day's computation and the converter are
// references, so a context must not outlive the loop pass that made it.
struct DayContext {
  const FeedingPlace& place;
  std::string placeKey;  // the coordinates part of the UIDs
  std::string stamp;
  std::int32_t dayNumber;
  std::string date;     // mm-dd-yyyy
  std::string compact;  // yyyymmdd
  const SunMoonResult& day;
  const ZoneToUtc& toUtc;
};

// Without a converter the offset is taken off the zone's clock: at -18000 seconds, minute 720 of 1
// January 1970 gives 720 + 300 = 1020, which is 17:00 UTC. Minutes below 0 or past 1439 need no
// special case, since they simply run into the neighbouring day.
std::int64_t UtcMinutes(const DayContext& c, long minute) {
  if (c.toUtc) return c.toUtc(c.dayNumber, minute, c.day);
  return std::int64_t(c.dayNumber - UNIX_EPOCH_DAY) * 1440 + minute -
         std::int64_t(c.day.UtcOffsetSeconds) / 60;
}

void AppendEvent(std::string& out, const DayContext& c, const Period& p) {
  const bool primary = p.kind[0] == 'p';
  const std::string which = std::string(primary ? "Primary" : "Secondary") + " feeding (" + p.body +
                            "), moon index " + std::to_string(c.day.MoonIndex);
  const std::string description = std::string("The ") + p.kind + " feeding period of the " +
                                  p.body + " on " + c.date + ": " + FeedingSpan(*p.bar) + " " +
                                  c.day.Zone + ". Moon index " + std::to_string(c.day.MoonIndex) +
                                  ", phase " + Trim(c.day.PhaseText) + ".";
  const std::int64_t start = UtcMinutes(c, FeedingMinute(p.bar->Start));
  const std::int64_t end = UtcMinutes(c, FeedingMinute(p.bar->End));
  out += IcsLine("BEGIN:VEVENT");
  // The UID leaves out the place's name and zone, so an event keeps its identity when only those
  // change. Changing the spelling of body or kind would make later imports add duplicates.
  out += IcsLine("UID:" + c.compact + "-" + p.body + "-" + p.kind + "-" + c.placeKey + "@creelbox");
  out += IcsLine("DTSTAMP:" + c.stamp);
  out += IcsLine("DTSTART:" + IcsUtcTime(start * 60));
  out += IcsLine("DTEND:" + IcsUtcTime(end * 60));
  out += IcsLine("SUMMARY:" + IcsText(which));
  out += IcsLine("LOCATION:" + IcsText(PlaceName(c.place)));
  out += IcsLine("DESCRIPTION:" + IcsText(description));
  // A feeding period is a good time to fish, not an appointment: it does
  // not make the angler busy.
  out += IcsLine("TRANSP:TRANSPARENT");
  out += IcsLine("END:VEVENT");
}

}  // namespace

std::string IcsText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\\' || ch == ';' || ch == ',') {
      out += '\\';
      out += ch;
    } else if (ch == '\r' || ch == '\n') {
      out += "\\n";
      // CR LF is one line break and must give one escape, so its second character is skipped.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
      out += ' ';  // other control characters are not allowed in a value
    } else {
      out += ch;
    }
  }
  return out;
}

std::string IcsLine(std::string_view line) {
  std::string out;
  std::size_t room = FOLD_OCTETS;
  while (line.size() > room) {
    // The byte at cut would open the next piece, so that is the one tested: if it continues a
    // character, the whole character moves to the next line.
    std::size_t cut = room;
    // Back off to the first byte of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    // Only a run of continuation bytes with no first byte gets here. Cutting at full width splits
    // it but keeps the loop moving; a cut of 0 would never end.
    if (cut == 0) cut = room;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = FOLD_OCTETS - 1;  // the leading blank counts
  }
  out.append(line);
  out += "\r\n";
  return out;
}

std::string IcsUtcTime(std::int64_t seconds) {
  std::int64_t days = FloorDiv(seconds, 86400);
  // Rounding days down keeps the rest within 0 to 86399: second -1 gives day -1 and rest 86399,
  // which is 23:59:59 on 31 December 1969.
  std::int64_t rest = seconds - days * 86400;
  std::int16_t month, day, year;
  app::Julian2Date(std::int32_t(UNIX_EPOCH_DAY + days), month, day, year);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", int(year), int(month), int(day),
                int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
  return buf;
}

std::string FeedingCalendar(const FeedingPlace& place, std::int32_t firstDay, int days,
                            const app::AppState& tables, std::int64_t stampSeconds,
                            const ZoneToUtc& toUtc) {
  std::string out;
  out += IcsLine("BEGIN:VCALENDAR");
  out += IcsLine("VERSION:2.0");
  out += IcsLine(std::string("PRODID:") + PRODUCT);
  out += IcsLine("CALSCALE:GREGORIAN");
  out += IcsLine("METHOD:PUBLISH");
  out += IcsLine("X-WR-CALNAME:" + IcsText("Feeding times, " + PlaceName(place)));
  const std::string placeKey =
      Coordinate(place.Latitude, 'N', 'S') + "-" + Coordinate(place.Longitude, 'W', 'E');
  const std::string stamp = IcsUtcTime(stampSeconds);
  // The zone's clock of each day, read at once.
  std::vector<ZoneClock> clocks;
  // The loop below indexes this by day, so a filled list needs one entry for each day from
  // firstDay on. When it is empty, every day falls back to the computation by region.
  if (!place.Zone.empty()) clocks = ZoneAtLocalNoons(place.Zone, firstDay, days);
  for (int i = 0; i < days; ++i) {
    const std::int32_t dayNumber = firstDay + i;
    std::int16_t month, day, year;
    const std::string date = app::Julian2Date(dayNumber, month, day, year);
    const SunMoonResult r = clocks.empty() ? SunMoonTimes(place.Latitude, place.Longitude, month,
                                                          day, year, place.Region)
                                           : SunMoonTimes(place.Latitude, place.Longitude, month,
                                                          day, year, clocks[std::size_t(i)]);
    const FeedingPeriods f = FeedingTimes(r, place.Latitude, month, tables);
    char compact[32];
    std::snprintf(compact, sizeof compact, "%04d%02d%02d", int(year), int(month), int(day));
    const DayContext c{place, placeKey, stamp, dayNumber, date, compact, r, toUtc};
    // The periods point into f and live only for this pass. Their body and kind words go into both
    // the UID and the event's text.
    const Period periods[] = {{"sun", "primary", &f.SunPrimary},
                              {"sun", "secondary", &f.SunSecondary},
                              {"moon", "primary", &f.MoonPrimary},
                              {"moon", "secondary", &f.MoonSecondary}};
    for (const Period& p : periods) AppendEvent(out, c, p);
  }
  out += IcsLine("END:VCALENDAR");
  return out;
}

}  // namespace astro
