/*
 * Runs the solunar command: it turns arguments into a place, a first day and options, computes the
 * days and writes them as text, JSON or an iCalendar file. SolunarCommand drives it all.
 * ReadArguments fills Options and SolunarPlace, SolunarDays computes the sun, moon and feeding
 * times, and PrintDay or PrintDayJson writes each day, while the calendar goes through
 * FeedingCalendar instead. Longitudes are west positive throughout. Exit status 0 means success, 1
 * a file that cannot be read or output that cannot be written, and 2 bad arguments.
 */
#include "astro/solunar.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "app/dates.h"
#include "astro/feeding.h"
#include "astro/feedingcalendar.h"
#include "astro/placezone.h"
#include "astro/sunmoon.h"
#include "astro/zoneclock.h"
#include "tui/tui_bytes.h"

namespace astro {

using app::CheckDate;
using app::DayNumber;
using app::Julian2Date;
using app::SplitDate;
namespace {

// What ParseOptions gathers before anything is checked against a file. The has flags let it refuse
// bad combinations after the loop, whatever order the options came in. An empty date means none
// was typed; SolunarCommand then puts today in.
struct Options {
  std::vector<std::string> positional;
  std::string date;
  int days = 1;
  bool json = false;
  bool ics = false;
  bool hasRegion = false, hasTz = false, hasPlace = false;
  std::string region, tz, place;
};

// The two-letter codes of the states, DC and the territories.
constexpr std::string_view REGIONS =
    "AK AL AR AZ CA CO CT DC DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE "
    "NH NJ NM NV NY OH OK OR PA RI SC SD TN TX UT VA VT WA WI WV WY AS GU MP PR UM VI";

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool KnownRegion(const std::string& code) {
  // Both characters must be letters before the search: REGIONS is one string with blanks between
  // the codes, so "K " would be found in it. Two adjacent letters can match only a whole code.
  if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
      !std::isalpha(static_cast<unsigned char>(code[1])))
    return false;
  return REGIONS.find(Upper(code)) != std::string_view::npos;
}
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "41.5N" is refused. from_chars also accepts "inf" and
  // "nan", which isfinite turns away. The value may already be changed when the result is false.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseDays(const std::string& text, int& days) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, days);
  // A number too large for int comes back as an error in ec, so it fails like a word does. As with
  // ParseNumber, days may hold a refused value afterwards.
  return ec == std::errc() && ptr == end && days >= 1 && days <= SOLUNAR_MAX_DAYS;
}

// A negative longitude (east) is a number, not an option.
bool LooksLikeNumber(const std::string& a) {
  // "-87.6" and "-.5" are numbers; "-h", "--days" and a lone "-" are not.
  return a.size() > 1 && a[0] == '-' &&
         (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

// Empty result: the arguments are good. Otherwise what is wrong.
// An argument echoed in a message, with control characters replaced: a
// pasted escape sequence must not act on the terminal.
std::string Printable(std::string text) {
  // Bytes from 0x80 up are left alone, so a name in UTF-8 stays readable.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

// Takes the value of option `name` from "--name=value" or "--name value".
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value) {
  const std::string& a = args[i];
  // The "=" is part of the comparison. "--tz=" yields an empty value and true, so callers that
  // need text must test for it.
  if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (a == name && i + 1 < args.size()) {
    // Steps i onto the value, so the loop in ParseOptions goes on behind it. The next argument is
    // taken whatever it looks like: in "--tz --json" the zone is "--json".
    value = args[++i];
    return true;
  }
  return false;
}

bool IsOption(const std::string& a, const char* name) {
  const std::size_t n = std::strlen(name);
  // Accepts "--days" and "--days=3" but not "--daysx", which ends as an unknown option.
  return a.compare(0, n, name) == 0 && (a.size() == n || a[n] == '=');
}

// Empty result: the options are good. Otherwise what is wrong.
std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    // The empty test must come before a[0] is looked at. Empty arguments and negative numbers
    // count as positional, and so does everything once "--" was seen.
    if (!options || a.empty() || a[0] != '-' || LooksLikeNumber(a)) {
      o.positional.push_back(a);
    } else if (a == "--") {
      options = false;  // everything after it is LAT, LON_WEST or the date
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--ics") {
      o.ics = true;
    } else if (IsOption(a, "--days")) {
      // TakeValue must run first because it fills value. An option given twice keeps its last
      // value.
      if (!TakeValue(args, i, "--days", value) || !ParseDays(value, o.days))
        return "--days needs a whole number from 1 to " + std::to_string(SOLUNAR_MAX_DAYS);
    } else if (IsOption(a, "--region")) {
      if (!TakeValue(args, i, "--region", value) || !KnownRegion(value))
        return "--region needs the two-letter code of a state, DC or a territory";
      o.hasRegion = true;
      o.region = Upper(value);
    } else if (IsOption(a, "--tz")) {
      if (!TakeValue(args, i, "--tz", value) || value.empty())
        return "--tz needs a time zone name such as America/Chicago";
      o.hasTz = true;
      o.tz = value;
    } else if (IsOption(a, "--place")) {
      if (!TakeValue(args, i, "--place", value) || value.empty())
        return "--place needs a place of the location list, \"NAME, ST\"";
      o.hasPlace = true;
      o.place = value;
    } else {
      return "unknown option " + Printable(a);
    }
  }
  // Tested after the loop, so the order of the options does not matter.
  if (o.json && o.ics) return "--json and --ics cannot be used together";
  if (o.hasRegion && (o.hasTz || o.hasPlace))
    return "--region is for the longitude rule; it does not go with --tz or --place";
  return {};
}

// LAT, LON_WEST (unless --place gives them) and the date.
std::string ParsePositional(const Options& o, SolunarPlace& place, std::string& date) {
  const std::vector<std::string>& p = o.positional;
  // Also the index of the date: p[2] after two coordinates, p[0] with --place.
  const std::size_t coordinates = o.hasPlace ? 0 : 2;
  // With --place only a date may remain, so two or more arguments are taken for typed coordinates
  // and get their own message.
  if (o.hasPlace && p.size() >= 2)
    return "--place gives the coordinates: leave out LAT and LON_WEST";
  if (p.size() < coordinates) return "LAT and LON_WEST are needed";
  if (p.size() > coordinates + 1) return "too many arguments";
  if (!o.hasPlace) {
    // ParseNumber stands first so that the range is tested on a value just read; the message
    // covers both failures.
    if (!ParseNumber(p[0], place.Latitude) || place.Latitude < -90 || place.Latitude > 90)
      return "LAT must be a number of degrees from -90 to 90 (north positive)";
    if (!ParseNumber(p[1], place.Longitude) || place.Longitude < -180 || place.Longitude > 180)
      return "LON_WEST must be a number of degrees from -180 to 180 (west positive)";
  }
  // Without a date the text stays empty, which SolunarCommand reads as today.
  if (p.size() == coordinates + 1) {
    date = p[coordinates];
    if (!CheckDate(date).valid) return "the date must be a real date MM-DD-YYYY from 1583 on";
  }
  return {};
}

// A place of the location list, "NAME, ST", with its coordinates and zone.
// Returns 0, or the exit status after the message.
int FindListedPlace(const std::string& text, const app::AppState& files, SolunarPlace& place,
                    std::string& problem) {
  // The last comma parts name and state, so a name may hold commas itself: "A, B, TN" gives "A, B"
  // and "TN". Without a comma the state is empty and the text is refused below.
  const std::size_t comma = text.rfind(',');
  const std::string name = tui::Trim(text.substr(0, comma));
  const std::string state =
      comma == std::string::npos ? std::string() : tui::Trim(text.substr(comma + 1));
  if (name.empty() || state.size() != 2) {
    problem = "--place needs a place of the location list, \"NAME, ST\"";
    return 2;
  }
  PlaceZones places;
  std::string why;
  if (!LoadPlaceZones(files.LocationFile, files.ZoneFile, places, why)) {
    problem = "cannot read the location list " + files.LocationFile + ": " + why;
    return 1;
  }
  const int i = FindPlace(places, name, state);
  if (i < 0) {
    problem = "no place \"" + Printable(text) + "\" in the location list " + files.LocationFile;
    return 2;
  }
  // FindPlace only matches lines of at least 22 characters, so the cuts below stay within the
  // line.
  const std::string& line = places.Places[std::size_t(i)];
  place.Latitude = LocationLatitude(line);
  place.Longitude = LocationLongitude(line);
  place.Name = tui::Trim(line.substr(0, 20)) + ", " + line.substr(20, 2);
  // Empty when the zone table has no line for the place. SolunarDays then falls back on the
  // longitude rule, for which Region is set as well.
  place.Zone = places.Zones[std::size_t(i)];
  place.Region = line.substr(20, 2);
  return 0;
}

// All the arguments into a place, a date and the options. Returns 0, or the
// exit status after the message.
int ReadArguments(const std::vector<std::string>& args, const app::AppState& files, Options& o,
                  SolunarPlace& place, std::string& problem) {
  problem = ParseOptions(args, o);
  if (problem.empty()) problem = ParsePositional(o, place, o.date);
  if (!problem.empty()) return 2;
  // Must come before FindListedPlace, which puts the listed place's state in its stead.
  place.Region = o.region;
  if (o.hasPlace) {
    if (int status = FindListedPlace(o.place, files, place, problem)) return status;
  }
  // Handled after --place, so a typed zone overrides the listed one while the coordinates and name
  // stay.
  if (o.hasTz) {
    // Keeps the name KnownZone returns, not the text that was typed; an empty return is treated as
    // an unknown zone.
    place.Zone = KnownZone(o.tz);
    if (place.Zone.empty()) {
      problem = "the tz database knows no time zone \"" + Printable(o.tz) +
                "\" (names such as America/Chicago, Pacific/Honolulu)";
      return 2;
    }
  }
  return 0;
}

// A chart time without its zone suffix: "5:15", or empty when there is no event.
std::string EventText(const std::string& shown, const std::string& zone) {
  // Cuts the zone name and two more characters off the end, five for "EST". The caller must
  // therefore pass the same zone the text was made with.
  std::string t = tui::Trim(shown.substr(0, shown.size() - zone.size() - 2));
  return t == "** **" ? std::string() : t;
}

std::string Number(double v) {
  char buf[32];
  // to_chars writes the shortest text that reads back as the same double, with a point in any
  // locale, so 41.5 stays "41.5". JSON needs that point.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A JSON string of text from outside (a place's name and zone come from the
// location list and its zone table): quotes, backslashes and control
// characters escaped.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// An empty text becomes a bare null, not an empty string, so a reader can tell that there is no
// event or zone.
std::string Quoted(const std::string& s) { return s.empty() ? "null" : JsonString(s); }

// "UT-5", "UT+5:30"; "UT" for universal time itself.
std::string UtcOffset(int seconds) {
  if (seconds == 0) return "UT";
  // The sign is written apart, so division and remainder work on a positive number. 19800 gives 5
  // hours and 1800 seconds over, hence "UT+5:30". Odd seconds are dropped: -21036 gives "UT-5:50".
  const int a = std::abs(seconds);
  std::string text = std::string("UT") + (seconds > 0 ? "+" : "-") + std::to_string(a / 3600);
  if (a % 3600 != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ":%02d", a % 3600 / 60);
    text += buf;
  }
  return text;
}

// "-05:00"; seconds too where the offset has them ("-05:50:36", local mean time).
std::string IsoOffset(int seconds) {
  const int a = std::abs(seconds);
  char buf[32];
  // Seconds appear only when the offset has them, as most readers expect hours and minutes alone.
  // Zero is written "+00:00".
  if (a % 60 != 0)
    std::snprintf(buf, sizeof buf, "%c%02d:%02d:%02d", seconds < 0 ? '-' : '+', a / 3600,
                  a % 3600 / 60, a % 60);
  else
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", seconds < 0 ? '-' : '+', a / 3600, a % 3600 / 60);
  return buf;
}

std::string IsoEvent(const SolunarDay& d, bool happens, double hours) {
  // The flag decides, not the hours: without an event the hours are not looked at and null is
  // written.
  return happens ? Quoted(IsoLocalTime(d.DayNumber, hours, d.Times.UtcOffsetSeconds)) : "null";
}

std::string JsonSpan(const SolunarDay& d, const FeedingBar& b) {
  // Both forms of a time come from the same hours. The ISO form carries its own date, so a bar
  // that begins before midnight or ends after it stays unambiguous.
  const int offset = d.Times.UtcOffsetSeconds;
  return "{\"start\": \"" + FeedingClock(b.Start) + "\", \"end\": \"" + FeedingClock(b.End) +
         "\", \"start_iso\": \"" + IsoLocalTime(d.DayNumber, b.Start, offset) +
         "\", \"end_iso\": \"" + IsoLocalTime(d.DayNumber, b.End, offset) + "\"}";
}

void PrintDay(const SolunarPlace& p, const SolunarDay& d, std::ostream& out) {
  const SunMoonResult& r = d.Times;
  // Puts back the "** **" mark that EventText turned into an empty text for the sake of JSON.
  auto shown = [](const std::string& t) { return t.empty() ? std::string("** **") : t; };
  out << d.Date << "  latitude " << Number(p.Latitude) << "  longitude " << Number(p.Longitude)
      << " W  zone " << r.Zone;
  // The offset is left out only when the zone came by the longitude rule and its name begins with
  // "UT"; rfind with position 0 tests just the beginning.
  if (!r.ByRule || r.Zone.rfind("UT", 0) != 0) out << " (" << UtcOffset(r.UtcOffsetSeconds) << ")";
  if (!p.Name.empty()) out << "  " << p.Name;
  if (!p.Zone.empty()) out << "  " << p.Zone;
  out << "\n";
  out << "  Sun   rise " << shown(EventText(r.SunRiseText, r.Zone)) << "  set "
      << shown(EventText(r.SunSetText, r.Zone)) << "  length " << tui::Trim(r.SunLengthText)
      << "  transit " << Fixed(r.SunTransit, 2) << " h\n";
  out << "  Moon  rise " << shown(EventText(r.MoonRiseText, r.Zone)) << "  set "
      << shown(EventText(r.MoonSetText, r.Zone)) << "  length " << tui::Trim(r.MoonLengthText)
      << "  transit " << Fixed(r.MoonTransit, 2) << " h\n";
  out << "  Phase " << tui::Trim(r.PhaseText) << "  mean age " << tui::Trim(r.AgeText)
      << " days  moon index " << r.MoonIndex << "\n";
  const FeedingPeriods& f = d.Feeding;
  out << "  Primary feeding    sun " << FeedingSpan(f.SunPrimary) << "  moon "
      << FeedingSpan(f.MoonPrimary) << "\n";
  out << "  Secondary feeding  sun " << FeedingSpan(f.SunSecondary) << "  moon "
      << FeedingSpan(f.MoonSecondary) << "\n";
}

void PrintDayJson(const SolunarPlace& p, const SolunarDay& d, std::ostream& out) {
  const SunMoonResult& r = d.Times;
  // Writes one object without a comma or line end behind it; SolunarCommand adds those, since it
  // knows whether another day follows.
  out << "  {\"date\": \"" << d.Date << "\", \"date_iso\": \"" << IsoDate(d.DayNumber)
      << "\", \"latitude\": " << Number(p.Latitude)
      << ", \"longitude_west\": " << Number(p.Longitude);
  if (!p.Name.empty()) out << ", \"place\": " << JsonString(p.Name);
  // Dividing by 3600.0 keeps the fraction: 19800 seconds give 5.5, where whole-number division
  // would give 5.
  out << ",\n   \"zone\": " << JsonString(r.Zone)
      << ", \"utc_offset\": " << Number(r.UtcOffsetSeconds / 3600.0) << ", \"utc_offset_iso\": \""
      << IsoOffset(r.UtcOffsetSeconds) << "\", \"daylight\": " << (r.Daylight ? "true" : "false")
      << ", \"tz\": " << Quoted(p.Zone) << ",\n";
  out << "   \"sunrise\": " << Quoted(EventText(r.SunRiseText, r.Zone))
      << ", \"sunset\": " << Quoted(EventText(r.SunSetText, r.Zone)) << ", \"day_length\": \""
      << tui::Trim(r.SunLengthText) << "\",\n";
  // One flag, SunRises, covers both sunrise and sunset.
  out << "   \"sunrise_iso\": " << IsoEvent(d, r.SunRises, r.SunRise)
      << ", \"sunset_iso\": " << IsoEvent(d, r.SunRises, r.SunSet) << ",\n";
  out << "   \"moonrise\": " << Quoted(EventText(r.MoonRiseText, r.Zone))
      << ", \"moonset\": " << Quoted(EventText(r.MoonSetText, r.Zone)) << ", \"moon_length\": \""
      << tui::Trim(r.MoonLengthText) << "\",\n";
  // The moon needs a flag for each event, since on some days it rises but does not set, or the
  // reverse.
  out << "   \"moonrise_iso\": " << IsoEvent(d, r.MoonRises, r.MoonRise)
      << ", \"moonset_iso\": " << IsoEvent(d, r.MoonSets, r.MoonSet) << ",\n";
  out << "   \"phase\": " << Number(r.Phase) << ", \"mean_age\": " << Number(r.Age)
      << ", \"sun_transit\": " << Fixed(r.SunTransit, 4)
      << ", \"moon_transit\": " << Fixed(r.MoonTransit, 4) << ", \"moon_index\": " << r.MoonIndex
      << ",\n";
  const FeedingPeriods& f = d.Feeding;
  out << "   \"feeding\": {\"primary\": {\"sun\": " << JsonSpan(d, f.SunPrimary)
      << ",\n                           \"moon\": " << JsonSpan(d, f.MoonPrimary) << "},\n";
  // The three braces at the end close "secondary", "feeding" and the day's object.
  out << "               \"secondary\": {\"sun\": " << JsonSpan(d, f.SunSecondary)
      << ",\n                             \"moon\": " << JsonSpan(d, f.MoonSecondary) << "}}}";
}

// Says that the output could not be written: a full disk, a closed pipe.
int WriteFailed(std::ostream& err) {
  // Saved before anything is written to err, because those writes may change errno. A value of 0
  // means no reason is known and none is printed.
  const int why = errno;
  err << "creelbox-solunar: cannot write the output";
  if (why != 0) err << ": " << std::strerror(why);
  err << "\n";
  return 1;
}

}  // namespace

std::string IsoDate(std::int32_t dayNumber) {
  std::int16_t m, d, y;
  Julian2Date(dayNumber, m, d, y);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", int(y), int(m), int(d));
  return buf;
}

std::string IsoLocalTime(std::int32_t dayNumber, double hours, int offsetSeconds) {
  const double h = std::floor(hours);
  // Both steps round down, so minutes are cut, not rounded. 5.25 gives 5 * 60 + 15 = 315, or
  // "T05:15"; -0.5 gives -60 + 30 = -30.
  long minutes = long(h) * 60 + long(std::floor((hours - h) * 60));
  // Whole days, rounded down. C++ division rounds toward zero, so negative minutes need their own
  // form: -30 gives -(1469 / 1440) = -1, and the next line makes it 1410, 23:30 of the day before.
  // 1530 minutes give day 1 and 01:30.
  long days = minutes >= 0 ? minutes / 1440 : -((1439 - minutes) / 1440);
  minutes -= days * 1440;
  char buf[48];
  std::snprintf(buf, sizeof buf, "T%02ld:%02ld", minutes / 60, minutes % 60);
  return IsoDate(dayNumber + std::int32_t(days)) + buf + IsoOffset(offsetSeconds);
}

std::vector<SolunarDay> SolunarDays(const SolunarPlace& place, std::int32_t first, int count,
                                    const app::AppState& tables) {
  std::vector<SolunarDay> days;
  std::vector<ZoneClock> clocks;
  // One clock a day, taken at local noon, so a change to or from daylight time within the span
  // reaches the right days. The loop indexes it by day and needs count entries.
  if (!place.Zone.empty()) clocks = ZoneAtLocalNoons(place.Zone, first, count);
  for (int i = 0; i < count; ++i) {
    SolunarDay d;
    d.DayNumber = first + i;
    std::int16_t month, day, year;
    d.Date = Julian2Date(d.DayNumber, month, day, year);
    // Also taken when the place has a zone but no clocks came back: the longitude rule with the
    // region then applies.
    if (clocks.empty())
      d.Times = SunMoonTimes(place.Latitude, place.Longitude, month, day, year, place.Region);
    else
      d.Times =
          SunMoonTimes(place.Latitude, place.Longitude, month, day, year, clocks[std::size_t(i)]);
    // Needs the finished Times, so it must follow both branches above.
    d.Feeding = FeedingTimes(d.Times, place.Latitude, month, tables);
    days.push_back(std::move(d));
  }
  return days;
}

std::string SolunarUsage() {
  // Shown on out for --help and on err after bad arguments. The limit is built from
  // SOLUNAR_MAX_DAYS, the constant ParseDays tests, so the two cannot drift apart.
  return "usage: creelbox-solunar LAT LON_WEST [MM-DD-YYYY] [--days N] [--tz ZONE | --region XX]\n"
         "                        [--json | --ics]\n"
         "       creelbox-solunar --place \"NAME, ST\" [MM-DD-YYYY] [--days N] [--tz ZONE]\n"
         "                        [--json | --ics]\n"
         "  LAT        degrees north (south negative)\n"
         "  LON_WEST   degrees west (east negative)\n"
         "  date       the first day, today when left out\n"
         "  --days N   that many days from the date (1 to " +
         std::to_string(SOLUNAR_MAX_DAYS) +
         ")\n"
         "  --place    a place of the location list, its coordinates and time zone\n"
         "  --tz ZONE  the clock of a tz database zone, such as America/Indiana/Indianapolis\n"
         "  --region   without --tz: the two-letter code of a state, DC or a territory;\n"
         "             AZ and HI keep standard time all year; the zone comes from the longitude\n"
         "  --json     one JSON array of the days instead of text\n"
         "  --ics      an iCalendar file of the feeding periods (times in UTC), for\n"
         "             importing into a calendar program\n"
         "  --         ends the options\n";
}

int SolunarCommand(const std::vector<std::string>& args, const std::string& today,
                   const app::AppState& tables, std::ostream& out, std::ostream& err,
                   std::int64_t nowSeconds) {
  // Help is looked for before any parsing, so it is shown even beside faulty arguments. After "--"
  // the word is an ordinary argument.
  for (const auto& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      out << SolunarUsage() << std::flush;
      // The flush above must come first: a buffered stream may report a failed write only when it
      // is flushed.
      return out ? 0 : WriteFailed(err);
    }
  }
  Options o;
  SolunarPlace place;
  std::string problem;
  int status = ReadArguments(args, tables, o, place, problem);
  // Today's date is looked at only when none was typed, so an unusable one does no harm beside a
  // typed date.
  if (status == 0 && o.date.empty()) {
    o.date = today;
    if (!CheckDate(o.date).valid) {
      problem = "today's date is not known; give the date";
      status = 2;
    }
  }
  if (status != 0) {
    err << "creelbox-solunar: " << problem << "\n";
    // The usage follows bad arguments only; an unreadable location list, status 1, is not a matter
    // of how the command was typed.
    if (status == 2) err << SolunarUsage();
    return status;
  }
  std::int16_t month, day, year;
  // The date has passed CheckDate on either path, typed or today's, so it can be split without
  // another test.
  SplitDate(o.date, month, day, year);
  if (o.ics) {
    // Filled by position, so the order here must follow the fields of FeedingPlace.
    FeedingPlace spot{place.Latitude, place.Longitude, place.Region, place.Name, place.Zone};
    out << FeedingCalendar(spot, DayNumber(month, day, year), o.days, tables, nowSeconds);
    out.flush();
    return out ? 0 : WriteFailed(err);
  }
  // All days are computed before the first is written, so the JSON array opens only once its
  // contents are ready.
  const std::vector<SolunarDay> days =
      SolunarDays(place, DayNumber(month, day, year), o.days, tables);
  if (o.json) out << "[\n";
  // Stops at the first failed write instead of formatting the remaining days for a stream that
  // takes no more.
  for (std::size_t i = 0; i < days.size() && out; ++i) {
    if (o.json) {
      PrintDayJson(place, days[i], out);
      // A comma goes between objects but not after the last, which JSON does not allow.
      out << (i + 1 < days.size() ? ",\n" : "\n");
    } else {
      if (i > 0) out << "\n";
      PrintDay(place, days[i], out);
    }
  }
  if (o.json && out) out << "]\n";
  out.flush();
  return out ? 0 : WriteFailed(err);
}

}  // namespace astro
