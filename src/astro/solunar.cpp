#include "astro/solunar.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/dates.h"
#include "astro/feeding.h"
#include "astro/feedingcalendar.h"
#include "astro/sunmoon.h"
#include "tui/tui_bytes.h"

namespace astro {

using app::CheckDate;
using app::DayNumber;
using app::Julian2Date;
using app::SplitDate;
namespace {

struct Options {
  double latitude = 0, longitude = 0;
  std::string date;
  int days = 1;
  bool json = false;
  bool ics = false;
  std::string region;
};

bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseDays(const std::string& text, int& days) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, days);
  return ec == std::errc() && ptr == end && days >= 1 && days <= SOLUNAR_MAX_DAYS;
}

// A negative longitude (east) is a number, not an option.
bool LooksLikeNumber(const std::string& a) {
  return a.size() > 1 && a[0] == '-' &&
         (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

// Empty result: the arguments are good. Otherwise what is wrong.
// An argument echoed in a message, with control characters replaced: a
// pasted escape sequence must not act on the terminal.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

std::string ParseArguments(const std::vector<std::string>& args, Options& o) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    auto takeValue = [&](const std::string& name) {
      if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
        value = a.substr(name.size() + 1);
        return true;
      }
      if (a == name && i + 1 < args.size()) {
        value = args[++i];
        return true;
      }
      return false;
    };
    if (a == "--json") {
      o.json = true;
    } else if (a == "--ics") {
      o.ics = true;
    } else if (a.rfind("--days", 0) == 0) {
      if (!takeValue("--days") || !ParseDays(value, o.days))
        return "--days needs a whole number from 1 to " + std::to_string(SOLUNAR_MAX_DAYS);
    } else if (a.rfind("--region", 0) == 0) {
      if (!takeValue("--region") || value.size() != 2) return "--region needs a two-letter code";
      o.region = value;
    } else if (!a.empty() && a[0] == '-' && !LooksLikeNumber(a)) {
      return "unknown option " + Printable(a);
    } else {
      positional.push_back(a);
    }
  }
  if (o.json && o.ics) return "--json and --ics cannot be used together";
  if (positional.size() < 2) return "LAT and LON_WEST are needed";
  if (positional.size() > 3) return "too many arguments";
  if (!ParseNumber(positional[0], o.latitude) || o.latitude < -90 || o.latitude > 90)
    return "LAT must be a number of degrees from -90 to 90 (north positive)";
  if (!ParseNumber(positional[1], o.longitude) || o.longitude < -180 || o.longitude > 180)
    return "LON_WEST must be a number of degrees from -180 to 180 (west positive)";
  if (positional.size() == 3) {
    o.date = positional[2];
    if (!CheckDate(o.date).valid) return "the date must be a real date MM-DD-YYYY from 1583 on";
  }
  return {};
}

// A chart time without its zone suffix: "5:15", or empty when there is no event.
std::string EventText(const std::string& shown, const std::string& zone) {
  std::string t = tui::Trim(shown.substr(0, shown.size() - zone.size() - 2));
  return t == "** **" ? std::string() : t;
}

std::string Number(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Quoted(const std::string& s) { return s.empty() ? "null" : "\"" + s + "\""; }

std::string JsonSpan(const FeedingBar& b) {
  return "{\"start\": \"" + FeedingClock(b.Start) + "\", \"end\": \"" + FeedingClock(b.End) + "\"}";
}

std::string UtcOffset(int hours) {
  if (hours == 0) return "UT";
  return "UT" + std::string(hours > 0 ? "+" : "") + std::to_string(hours);
}

void PrintDay(const Options& o, const std::string& date, const SunMoonResult& r,
              const FeedingPeriods& f, std::ostream& out) {
  auto shown = [](const std::string& t) { return t.empty() ? std::string("** **") : t; };
  out << date << "  latitude " << Number(o.latitude) << "  longitude " << Number(o.longitude)
      << " W  zone " << r.Zone;
  if (r.Zone.rfind("UT", 0) != 0) out << " (" << UtcOffset(r.UtcOffsetHours) << ")";
  out << "\n";
  out << "  Sun   rise " << shown(EventText(r.SunRiseText, r.Zone)) << "  set "
      << shown(EventText(r.SunSetText, r.Zone)) << "  length " << tui::Trim(r.SunLengthText)
      << "  transit " << Fixed(r.SunTransit, 2) << " h\n";
  out << "  Moon  rise " << shown(EventText(r.MoonRiseText, r.Zone)) << "  set "
      << shown(EventText(r.MoonSetText, r.Zone)) << "  length " << tui::Trim(r.MoonLengthText)
      << "  transit " << Fixed(r.MoonTransit, 2) << " h\n";
  out << "  Phase " << tui::Trim(r.PhaseText) << "  mean age " << tui::Trim(r.AgeText)
      << " days  moon index " << r.MoonIndex << "\n";
  out << "  Primary feeding    sun " << FeedingSpan(f.SunPrimary) << "  moon "
      << FeedingSpan(f.MoonPrimary) << "\n";
  out << "  Secondary feeding  sun " << FeedingSpan(f.SunSecondary) << "  moon "
      << FeedingSpan(f.MoonSecondary) << "\n";
}

void PrintDayJson(const Options& o, const std::string& date, const SunMoonResult& r,
                  const FeedingPeriods& f, std::ostream& out) {
  out << "  {\"date\": \"" << date << "\", \"latitude\": " << Number(o.latitude)
      << ", \"longitude_west\": " << Number(o.longitude) << ", \"zone\": \"" << r.Zone
      << "\", \"utc_offset\": " << r.UtcOffsetHours
      << ", \"daylight\": " << (r.Daylight ? "true" : "false") << ",\n";
  out << "   \"sunrise\": " << Quoted(EventText(r.SunRiseText, r.Zone))
      << ", \"sunset\": " << Quoted(EventText(r.SunSetText, r.Zone)) << ", \"day_length\": \""
      << tui::Trim(r.SunLengthText) << "\",\n";
  out << "   \"moonrise\": " << Quoted(EventText(r.MoonRiseText, r.Zone))
      << ", \"moonset\": " << Quoted(EventText(r.MoonSetText, r.Zone)) << ", \"moon_length\": \""
      << tui::Trim(r.MoonLengthText) << "\",\n";
  out << "   \"phase\": " << Number(r.Phase) << ", \"mean_age\": " << Number(r.Age)
      << ", \"sun_transit\": " << Fixed(r.SunTransit, 4)
      << ", \"moon_transit\": " << Fixed(r.MoonTransit, 4) << ", \"moon_index\": " << r.MoonIndex
      << ",\n";
  out << "   \"feeding\": {\"primary\": {\"sun\": " << JsonSpan(f.SunPrimary)
      << ", \"moon\": " << JsonSpan(f.MoonPrimary) << "},\n";
  out << "               \"secondary\": {\"sun\": " << JsonSpan(f.SunSecondary)
      << ", \"moon\": " << JsonSpan(f.MoonSecondary) << "}}}";
}

}  // namespace

std::string SolunarUsage() {
  return "usage: creelbox-solunar LAT LON_WEST [MM-DD-YYYY] [--days N] [--region XX] [--json | "
         "--ics]\n"
         "  LAT       degrees north (south negative)\n"
         "  LON_WEST  degrees west (east negative)\n"
         "  date      the first day, today when left out\n"
         "  --days N  that many days from the date (1 to " +
         std::to_string(SOLUNAR_MAX_DAYS) +
         ")\n"
         "  --region  the two-letter region code; AZ and HI keep standard time all year\n"
         "  --json    one JSON array of the days instead of text\n"
         "  --ics     an iCalendar file of the feeding periods (times in UTC), for\n"
         "            importing into a calendar program\n";
}

int SolunarCommand(const std::vector<std::string>& args, const std::string& today,
                   const app::AppState& tables, std::ostream& out, std::ostream& err,
                   std::int64_t nowSeconds) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      out << SolunarUsage();
      return 0;
    }
  Options o;
  std::string problem = ParseArguments(args, o);
  if (problem.empty() && o.date.empty()) {
    o.date = today;
    if (!CheckDate(o.date).valid) problem = "today's date is not known; give the date";
  }
  if (!problem.empty()) {
    err << "creelbox-solunar: " << problem << "\n" << SolunarUsage();
    return 2;
  }
  std::int16_t month, day, year;
  SplitDate(o.date, month, day, year);
  std::int32_t first = DayNumber(month, day, year);
  if (o.ics) {
    FeedingPlace place{o.latitude, o.longitude, o.region, {}};
    out << FeedingCalendar(place, first, o.days, tables, nowSeconds);
    return 0;
  }
  if (o.json) out << "[\n";
  for (int i = 0; i < o.days; ++i) {
    std::string date = Julian2Date(first + i, month, day, year);
    SunMoonResult r = SunMoonTimes(o.latitude, o.longitude, month, day, year, o.region);
    FeedingPeriods f = FeedingTimes(r, o.latitude, month, tables);
    if (o.json) {
      PrintDayJson(o, date, r, f, out);
      out << (i + 1 < o.days ? ",\n" : "\n");
    } else {
      if (i > 0) out << "\n";
      PrintDay(o, date, r, f, out);
    }
  }
  if (o.json) out << "]\n";
  return 0;
}

}  // namespace astro
