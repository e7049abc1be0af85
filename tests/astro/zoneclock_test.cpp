// The clock of each zone of the location list against an independent reading
// of the same zoneinfo: zdump -v, the tz database's own dump tool.
#include "astro/zoneclock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/dates.h"
#include "astro/placezone.h"

namespace {

constexpr std::int32_t DAY_1970 = 2440588;

// The zones the location list uses, from its zone table.
std::set<std::string> ListedZones() {
  std::ifstream in(std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.TZ", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::set<std::string> zones;
  for (const auto& [key, zone] : astro::ParseZoneTable(s.str())) zones.insert(zone);
  return zones;
}

// One state of a zone as zdump reports it, from a moment on.
struct State {
  std::int64_t from;  // seconds since 1970, UT
  int offset;
  bool daylight;
  std::string abbreviation;
};

// zdump's line: "ZONE  Sun Mar  8 07:00:00 2026 UT = Sun Mar  8 03:00:00 2026 EDT isdst=1
// gmtoff=-14400". The states after each change, in order.
std::vector<State> ZdumpStates(const std::string& zone) {
  std::vector<State> states;
  const std::string command = "zdump -v -c 1900,2039 '" + zone + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return states;
  char line[512];
  static const char* MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
  while (std::fgets(line, sizeof line, p)) {
    char wd[4], mon[4], lwd[4], lmon[4], abbr[16];
    int day, hh, mm, ss, year, lday, lhh, lmm, lss, lyear, isdst;
    long gmtoff;
    const char* at = std::strstr(line, "  ");
    if (!at || std::strstr(line, "NULL")) continue;
    if (std::sscanf(at,
                    " %3s %3s %d %d:%d:%d %d UT = %3s %3s %d %d:%d:%d %d %15s isdst=%d gmtoff=%ld",
                    wd, mon, &day, &hh, &mm, &ss, &year, lwd, lmon, &lday, &lhh, &lmm, &lss, &lyear,
                    abbr, &isdst, &gmtoff) != 17)
      continue;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = int((std::strstr(MONTHS, mon) - MONTHS) / 3);
    tm.tm_mday = day;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    const std::int64_t t = timegm(&tm);
    // zdump prints each change as the second before it and the second it
    // takes effect: a state holds from the later one.
    if (!states.empty() && states.back().from == t - 1) states.pop_back();
    states.push_back({t, int(gmtoff), isdst != 0, abbr});
  }
  pclose(p);
  return states;
}

const State& StateAt(const std::vector<State>& states, std::int64_t t) {
  std::size_t i = 0;
  while (i + 1 < states.size() && states[i + 1].from <= t) ++i;
  return states[i];
}

// The state at noon of a local day: the offset that puts noon at a moment
// where that offset holds.
const State& StateAtLocalNoon(const std::vector<State>& states, std::int32_t dayNumber) {
  const std::int64_t noon = std::int64_t(dayNumber - DAY_1970) * 86400 + 43200;
  for (const State& s : states) {
    const State& at = StateAt(states, noon - s.offset);
    if (at.offset == s.offset) return at;
  }
  return StateAt(states, noon);
}

std::int32_t LocalDay(std::int64_t t, int offset) {
  std::int64_t local = t + offset;
  return std::int32_t((local >= 0 ? local : local - 86399) / 86400) + DAY_1970;
}

TEST(ZoneClock, EveryListedZoneAgreesWithZdumpAroundEveryChangeFrom1970To2037) {
  const std::set<std::string> zones = ListedZones();
  ASSERT_GE(zones.size(), 26u) << "the location list's zone table";
  int compared = 0;
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    ASSERT_EQ(astro::KnownZone(zone), zone);
    const std::vector<State> states = ZdumpStates(zone);
    ASSERT_GE(states.size(), 2u) << "zdump -v printed no changes";
    // Every local day on which a change falls, and the days either side;
    // mid-winter and mid-summer of every year for zones that keep one time.
    std::set<std::int32_t> days;
    for (int year = 1970; year <= 2037; ++year)
      days.insert({app::DayNumber(1, 15, year), app::DayNumber(7, 15, year)});
    for (std::size_t i = 1; i < states.size(); ++i) {
      const std::int32_t d = LocalDay(states[i].from, states[i - 1].offset);
      if (d < app::DayNumber(1, 2, 1970) || d > app::DayNumber(12, 30, 2037)) continue;
      days.insert({d - 1, d, d + 1});
    }
    const std::vector<astro::ZoneClock> clocks =
        astro::ZoneAtLocalNoons(zone, *days.begin(), int(*days.rbegin() - *days.begin() + 1));
    for (std::int32_t d : days) {
      const State& want = StateAtLocalNoon(states, d);
      const astro::ZoneClock& got = clocks[std::size_t(d - *days.begin())];
      SCOPED_TRACE(app::Julian2Date(d));
      EXPECT_EQ(got.OffsetSeconds, want.offset);
      EXPECT_EQ(got.Abbreviation, want.abbreviation);
      EXPECT_EQ(got.Daylight, want.daylight);
      ++compared;
    }
  }
  EXPECT_GT(compared, 26 * 2 * 68 + 20 * 3 * 40) << "days compared";
}

TEST(ZoneClock, OneDayAtATimeGivesTheSameClock) {
  // Indianapolis kept Eastern time the year round until 2006, then
  // daylight time from 2 April 2006.
  struct Case {
    const char* zone;
    int month, day, year;
    int offset;
    const char* abbreviation;
  } cases[] = {
      {"America/Indiana/Indianapolis", 1, 2, 2027, -18000, "EST"},
      {"America/Indiana/Indianapolis", 7, 1, 2005, -18000, "EST"},
      {"America/Indiana/Indianapolis", 7, 1, 2006, -14400, "EDT"},
      {"America/Chicago", 4, 1, 1990, -18000, "CDT"},  // the first Sunday of April 1990
      {"America/Chicago", 3, 31, 1990, -21600, "CST"},
      {"America/Phoenix", 7, 1, 2024, -25200, "MST"},
      {"Pacific/Honolulu", 7, 1, 2024, -36000, "HST"},
      {"America/Anchorage", 7, 1, 2024, -28800, "AKDT"},
  };
  for (const Case& c : cases) {
    astro::ZoneClock z = astro::ZoneAtLocalNoon(c.zone, c.month, c.day, c.year);
    EXPECT_EQ(z.OffsetSeconds, c.offset) << c.zone << " " << c.year;
    EXPECT_EQ(z.Abbreviation, c.abbreviation) << c.zone << " " << c.year;
  }
}

TEST(ZoneClock, OnlyNamesTheTzDatabaseKnowsAreTaken) {
  struct Case {
    const char* typed;
    const char* known;
  } cases[] = {
      {"America/Chicago", "America/Chicago"},
      {"america/indiana/indianapolis", "America/Indiana/Indianapolis"},
      {"US/Eastern", "US/Eastern"},
      {"us/central", "US/Central"},
      {"Mars/Olympus_Mons", ""},
      {"", ""},
      {"/etc/passwd", ""},
      {"../../../etc/passwd", ""},
      {"America/../America/Chicago", ""},
      {"America", ""},    // a directory
      {"tzdata.zi", ""},  // not in the zone format
      {"America/Chicago;rm", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(astro::KnownZone(c.typed), c.known) << c.typed;
}

TEST(ZoneClock, TheProgramsOwnTzIsPutBack) {
  setenv("TZ", "Europe/Paris", 1);
  astro::ZoneAtLocalNoon("America/Chicago", 6, 21, 1990);
  ASSERT_NE(std::getenv("TZ"), nullptr);
  EXPECT_STREQ(std::getenv("TZ"), "Europe/Paris");
  unsetenv("TZ");
  astro::ZoneAt("America/Denver", 0);
  EXPECT_EQ(std::getenv("TZ"), nullptr);
}

}  // namespace
