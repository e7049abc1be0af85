#include "astro/zoneclock.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/dates.h"
#include "tui/tui.h"

namespace astro {
namespace {

constexpr std::int32_t DAY_1970 = 2440588;  // day number of 1 January 1970
constexpr std::int64_t DAY_SECONDS = 86400;
constexpr std::size_t MAX_LIST_BYTES = 4u << 20;  // tzdata's list of names is some 110 KB

std::string ZoneDirectory() {
  const char* dir = std::getenv("TZDIR");
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// Letters, digits and "_+-" in components joined by "/", none of them
// starting with a dot: a name below the zone directory and nothing else.
bool WellFormed(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part.front() == '.' || part.front() == '-') return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '+' && c != '-')
        return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// An ordinary file in the zone format (it starts "TZif").
bool IsZoneFile(const std::string& name) {
  int fd = -1;
  if (!tui::OpenFile(ZoneDirectory() + "/" + name, O_RDONLY, fd)) return false;
  char magic[4] = {};
  const bool zone = bool(tui::ReadExactly(fd, 0, magic, sizeof magic)) &&
                    std::string_view(magic, sizeof magic) == "TZif";
  tui::CloseFile(fd);
  return zone;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The spelling of a zone or link in tzdata's own list of its names.
std::string ListedSpelling(std::string_view name) {
  std::string list;
  if (!tui::ReadWhole(ZoneDirectory() + "/tzdata.zi", MAX_LIST_BYTES, list)) return {};
  std::istringstream in(list);
  std::string line;
  while (std::getline(in, line)) {
    // "Z America/Chicago ..." names a zone, "L America/Chicago US/Central" a link.
    if (line.size() < 3 || line[1] != ' ' || (line[0] != 'Z' && line[0] != 'L')) continue;
    std::size_t a = 2, b = line.find(' ', a);
    std::string_view first(line.data() + a, (b == std::string::npos ? line.size() : b) - a);
    std::string_view last = first;
    if (line[0] == 'L' && b != std::string::npos) {
      last = std::string_view(line).substr(b + 1);
      last = last.substr(0, last.find(' '));
    }
    if (SameLetters(last, name)) return std::string(last);
  }
  return {};
}

// Sets TZ to a zone for the life of the guard and puts the old value back.
struct ZoneScope {
  explicit ZoneScope(const std::string& zone) {
    const char* old = std::getenv("TZ");
    hadOld = old != nullptr;
    if (hadOld) oldValue = old;
    setenv("TZ", (":" + zone).c_str(), 1);
    tzset();
  }
  ~ZoneScope() {
    if (hadOld)
      setenv("TZ", oldValue.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;
  bool hadOld = false;
  std::string oldValue;
};

// The clock at a moment, TZ already set.
ZoneClock ClockAt(std::int64_t utcSeconds) {
  ZoneClock c;
  std::time_t t = std::time_t(utcSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) {
    c.Abbreviation = "UTC";
    return c;
  }
  c.OffsetSeconds = int(tm.tm_gmtoff);
  c.Daylight = tm.tm_isdst > 0;
  c.Abbreviation = tm.tm_zone ? tm.tm_zone : "";
  return c;
}

// Noon on the clock of the day: the offset found at noon universal time,
// then again at the moment that offset makes noon.
ZoneClock ClockAtLocalNoon(std::int32_t dayNumber) {
  const std::int64_t noonUtc = std::int64_t(dayNumber - DAY_1970) * DAY_SECONDS + DAY_SECONDS / 2;
  ZoneClock c = ClockAt(noonUtc);
  for (int pass = 0; pass < 2; ++pass) {
    ZoneClock at = ClockAt(noonUtc - c.OffsetSeconds);
    if (at.OffsetSeconds == c.OffsetSeconds) return at;
    c = at;
  }
  return c;
}

}  // namespace

std::string KnownZone(std::string_view name) {
  if (!WellFormed(name)) return {};
  if (IsZoneFile(std::string(name))) return std::string(name);
  std::string spelled = ListedSpelling(name);
  return !spelled.empty() && IsZoneFile(spelled) ? spelled : std::string();
}

std::vector<ZoneClock> ZoneAtLocalNoons(const std::string& zone, std::int32_t first, int count) {
  std::vector<ZoneClock> clocks;
  clocks.reserve(std::size_t(std::max(count, 0)));
  ZoneScope scope(WellFormed(zone) ? zone : std::string("UTC"));
  for (int i = 0; i < count; ++i) clocks.push_back(ClockAtLocalNoon(first + i));
  return clocks;
}

ZoneClock ZoneAtLocalNoon(const std::string& zone, int month, int day, int year) {
  return ZoneAtLocalNoons(zone, app::DayNumber(month, day, year), 1).front();
}

ZoneClock ZoneAt(const std::string& zone, std::int64_t utcSeconds) {
  ZoneScope scope(WellFormed(zone) ? zone : std::string("UTC"));
  return ClockAt(utcSeconds);
}

}  // namespace astro
