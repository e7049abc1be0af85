// The one pass of "What worked" and its tables as lines.
#include "records/whatworked.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/dates.h"
#include "app/dialogs.h"
#include "app/triprecord.h"
#include "records/workedcount.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::TripField;

// The order is shared with the groups array in ComputeWhatWorked: the first five follow
// TEXT_GROUPS, index 5 is the month and index 6 the moon. A change here must be made there too.
constexpr std::array<const char*, 7> TITLES = {
    "Best lure", "Best colour",          "Species", "Water conditions", "Weather conditions",
    "Month",     "Moon on the trip date"};
constexpr double SYNODIC_MONTH = 29.530589;

// Upper-case letters of code page 437 that have a lower-case partner there.
unsigned char LowerCp437(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x80:
      return 0x87;  // Ç
    case 0x8E:
      return 0x84;  // Ä
    case 0x8F:
      return 0x86;  // Å
    case 0x90:
      return 0x82;  // É
    case 0x92:
      return 0x91;  // Æ
    case 0x99:
      return 0x94;  // Ö
    case 0x9A:
      return 0x81;  // Ü
    case 0xA5:
      return 0xA4;  // Ñ
    default:
      return c;
  }
}

// The groups of one table, keyed by the value's bytes folded in place: an
// open-addressing table of fixed-size keys, which fit every grouped field (22
// bytes at most). `first` is the pass's number of the trip that first had
// the group: its value as written there is the one shown.
constexpr std::size_t KEY_MOST = 24;
struct Group {
  std::uint64_t hash = 0;
  std::uint64_t first = UINT64_MAX;
  std::uint8_t length = 0;
  bool used = false;
  char key[KEY_MOST] = {};
  std::string display;
  std::int64_t trips = 0, fish = 0;
};
struct Groups {
  std::vector<Group> slots = std::vector<Group>(64);
  std::size_t count = 0;
};

void Grow(Groups& groups);

// Keys are kept with zero bytes after them: three words compare them.
bool SameKey(const char* a, const char* b) {
  std::uint64_t x[3], y[3];
  std::memcpy(x, a, KEY_MOST);
  std::memcpy(y, b, KEY_MOST);
  return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
}

Group& Find(Groups& groups, const char* key, std::size_t length, std::uint64_t hash) {
  std::size_t mask = groups.slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Group& g = groups.slots[i];
    if (!g.used) {
      if (2 * (groups.count + 1) > groups.slots.size()) {
        Grow(groups);
        return Find(groups, key, length, hash);
      }
      g.used = true;
      g.hash = hash;
      g.length = std::uint8_t(length);
      std::memcpy(g.key, key, KEY_MOST);
      ++groups.count;
      return g;
    }
    if (g.hash == hash && g.length == length && SameKey(g.key, key)) return g;
  }
}

void Grow(Groups& groups) {
  std::vector<Group> old(groups.slots.size() * 2);
  old.swap(groups.slots);
  groups.count = 0;
  for (Group& g : old) {
    if (!g.used) continue;
    Group& moved = Find(groups, g.key, g.length, g.hash);
    moved.display = std::move(g.display);
    moved.first = g.first;
    moved.trips = g.trips;
    moved.fish = g.fish;
  }
}

// The group of a value: its blanks around taken off, its letters folded.
// LowerCp437 of every byte, worked out once.
const std::array<unsigned char, 256>& LowerTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = LowerCp437(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

// Adds `trips` and `fish` first seen on trip `first` to the group of `value`.
void Add(Groups& groups, std::string_view value, std::int64_t trips, std::int64_t fish,
         std::uint64_t first) {
  std::string_view trimmed = tui::TrimView(value, tui::Blanks::FieldFill);
  char key[KEY_MOST] = {};
  const std::size_t length = std::min(trimmed.size(), KEY_MOST);
  const auto& lower = LowerTable();
  for (std::size_t i = 0; i < length; ++i)
    key[i] = char(lower[static_cast<unsigned char>(trimmed[i])]);
  // The key's three words mixed (the zero bytes after it count as nothing).
  std::uint64_t hash = length;
  for (std::size_t w = 0; w < KEY_MOST; w += 8) {
    std::uint64_t word;
    std::memcpy(&word, key + w, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  Group& g = Find(groups, key, length, hash);
  if (first < g.first) {
    g.first = first;
    g.display = length == 0 ? NO_VALUE : std::string(trimmed);
  }
  g.trips += trips;
  g.fish += fish;
}

// Most fish per trip first; among equals more trips, then by name. Two
// groups can show alike (an empty value and one written "(none)"): the one
// met first in the log goes first, so the order never depends on the table's
// layout.
bool Before(const Group* a, const Group* b) {
  // Cross products instead of quotients: exact for any counts of a log.
  std::int64_t l = a->fish * b->trips, r = b->fish * a->trips;
  if (l != r) return l > r;
  if (a->trips != b->trips) return a->trips > b->trips;
  if (a->display != b->display) return a->display < b->display;
  return a->first < b->first;
}

WorkedTable Table(const char* title, const Groups& groups) {
  WorkedTable t;
  t.Title = title;
  t.GroupCount = groups.count;
  std::vector<const Group*> ranked;
  ranked.reserve(groups.count);
  for (const Group& g : groups.slots)
    if (g.used) ranked.push_back(&g);
  std::size_t keep = std::min(WORKED_TOP, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + long(keep), ranked.end(), Before);
  for (std::size_t i = 0; i < keep; ++i)
    t.Top.push_back({ranked[i]->display, ranked[i]->trips, ranked[i]->fish});
  return t;
}

// The day number of a trip date, or -1 when the date names no real day.
std::int32_t TripDay(std::string_view date, int& month, int& day, int& year) {
  std::int16_t m = 0, d = 0, y = 0;
  auto digit = [&](std::size_t i) { return date[i] >= '0' && date[i] <= '9'; };
  auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return std::int16_t(v);
  };
  // The log's own "mm-dd-yyyy" read digit by digit; anything else as the
  // rest of the program reads a date.
  if (date.size() == 10 && date[2] == '-' && date[5] == '-' && digit(0) && digit(1) && digit(3) &&
      digit(4) && digit(6) && digit(7) && digit(8) && digit(9)) {
    m = number(0, 2), d = number(3, 2), y = number(6, 4);
  } else {
    app::SplitDate(date, m, d, y);
  }
  month = m, day = d, year = y;
  if (m < 1 || m > 12 || y < app::LOWEST_YEAR || d < 1 || d > tui::DaysInMonth(m, y)) return -1;
  return app::DayNumber(m, d, y);
}

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string RightAligned(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The tables of what a pass counted: each value folded into its group, and
// each date's month and moon worked out once.
WhatWorked Tables(const worked::Pass& pass, const MoonAge& moonAge) {
  using worked::Tally;
  constexpr std::size_t DATES = worked::TALLIED.size() - 1;
  WhatWorked w;
  w.Trips = pass.trips;
  w.Fish = pass.fish;
  w.MoonLeftOut = !moonAge;
  std::array<Groups, 7> groups;
  for (std::size_t f = 0; f < DATES; ++f)
    for (const Tally& t : pass.tallies[f].slots)
      if (t.trips != 0) Add(groups[f], worked::ValueOf(t, f), t.trips, t.fish, t.first);
  std::array<Group, 13> months;  // by month number, 0 for a date without one
  for (const Tally& t : pass.tallies[DATES].slots) {
    if (t.trips == 0) continue;
    int month = 0, day = 0, year = 0;
    std::int32_t dayNumber = TripDay(worked::ValueOf(t, DATES), month, day, year);
    Group& m = months[std::size_t(month >= 1 && month <= 12 ? month : 0)];
    m.trips += t.trips;
    m.fish += t.fish;
    m.first = std::min(m.first, t.first);
    if (moonAge)
      Add(groups[6], dayNumber >= 0 ? MoonQuarterName(moonAge(month, day, year)) : "", t.trips,
          t.fish, t.first);
  }
  for (std::size_t m = 0; m < months.size(); ++m)
    if (months[m].trips != 0)
      Add(groups[5], m == 0 ? std::string() : tui::MonthName(int(m)), months[m].trips,
          months[m].fish, months[m].first);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g == 6 && !moonAge) break;
    w.Tables.push_back(Table(TITLES[g], groups[g]));
  }
  return w;
}

}  // namespace

std::string GroupKey(std::string_view text) {
  std::string key(tui::TrimView(text, tui::Blanks::FieldFill));
  for (char& c : key) c = char(LowerCp437(static_cast<unsigned char>(c)));
  return key;
}

const char* MoonQuarterName(double age) {
  static constexpr std::array<const char*, 4> NAMES = {"New moon", "First quarter", "Full moon",
                                                       "Last quarter"};
  double quarter = SYNODIC_MONTH / 4;
  // Adding half a quarter centres each name on its phase. A quarter is about 7.38 days: age 8
  // gives 11.69 / 7.38, so 1, "First quarter"; age 26 gives 4, which the wrap below turns back
  // into 0, "New moon".
  int i = int(std::floor((age + quarter / 2) / quarter));
  return NAMES[std::size_t(((i % 4) + 4) % 4)];
}

std::string MonthOfDate(std::string_view tripDate) {
  std::int16_t m = 0, d = 0, y = 0;
  app::SplitDate(tripDate, m, d, y);
  return m >= 1 && m <= 12 ? tui::MonthName(m) : std::string(NO_VALUE);
}

WhatWorked ComputeWhatWorked(const std::string& logPath, const MoonAge& moonAge,
                             const std::vector<std::uint32_t>* places) {
  worked::Pass pass;
  bool ok = worked::CountLog(logPath, places, 0, pass);
  WhatWorked w = Tables(pass, moonAge);
  w.ReadError = !ok;
  return w;
}

WhatWorked ComputeWhatWorkedInRanges(const std::string& logPath, const MoonAge& moonAge,
                                     unsigned ranges) {
  worked::Pass pass;
  bool ok = worked::CountLog(logPath, nullptr, ranges, pass);
  WhatWorked w = Tables(pass, moonAge);
  w.ReadError = !ok;
  return w;
}

std::vector<std::string> WhatWorkedPrintLines(const WhatWorked& w, const std::string& logName) {
  std::vector<std::string> lines;
  double perTrip = w.Trips > 0 ? double(w.Fish) / double(w.Trips) : 0.0;
  lines.push_back(logName + ": " + std::to_string(w.Trips) +
                  (w.Trips == 1 ? " trip, " : " trips, ") + std::to_string(w.Fish) + " fish, " +
                  Fixed(perTrip, 2) + " fish per trip");
  if (w.MoonLeftOut)
    lines.push_back("No fishing spot is chosen (Sun/Moon menu): the moon's table is left out.");
  for (const WorkedTable& t : w.Tables) {
    lines.push_back("");
    std::string head = t.Title;
    if (t.GroupCount > t.Top.size())
      head +=
          " (best " + std::to_string(t.Top.size()) + " of " + std::to_string(t.GroupCount) + ")";
    head.resize(std::max<std::size_t>(head.size(), 26), ' ');
    lines.push_back(head + "  Trips     Fish  Fish/trip");
    double best = t.Top.empty() ? 0.0 : t.Top.front().FishPerTrip();
    for (const WorkedRow& r : t.Top) {
      // In code page 437 a byte is one column, so the cut at 22 cannot split a character. Two
      // blanks, 24 for the value and 7 + 9 + 11 for the numbers make 53 columns; two more blanks
      // put the bar at WORKED_BAR_COL, 56.
      std::string value = r.Value.substr(0, 22);
      value.resize(24, ' ');
      std::string line = "  " + value + RightAligned(std::to_string(r.Trips), 7) +
                         RightAligned(std::to_string(r.Fish), 9) +
                         RightAligned(Fixed(r.FishPerTrip(), 2), 11);
      if (best > 0 && r.FishPerTrip() > 0) {
        // Bars are scaled to the table's first row, its best. With a best of 4.00, a row of 1.00
        // gets 0.25 * 38 = 9.5, rounded to 10 halves; max keeps a tiny but positive value visible.
        int halves = std::max(1, int(std::lround(r.FishPerTrip() / best * WORKED_BAR_HALVES)));
        line += "  " + app::ProgressBarText(halves);
      }
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace records
