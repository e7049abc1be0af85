// The conditions of Find trips and the one pass over a log.
//
// The pass is what a search of a large log costs, so it does no work per
// record that it can do once: the texts looked for are folded before it
// starts, a record's text is folded into a small buffer on the stack (no
// allocation per trip), and numbers are read straight from the record bytes.
#include "records/tripfilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/dates.h"
#include "records/tripblocks.h"
#include "records/whatworked.h"
#include "tui/tui.h"

namespace records {
namespace {

using app::FieldType;
using app::TripField;

// TripField's numeric value is the index here, so the order must follow the enum and the count
// must stay at FILTER_FIELDS. Leaving an entry out would put a null pointer at the end and shift
// the labels after the gap.
constexpr std::array<const char*, FILTER_FIELDS> LABELS = {
    "Date",        "Location",     "Tournament",    "Partners",  "Water temperature",
    "Water pH",    "Water cond.",  "Air temp",      "Barometer", "Sky",
    "Lure",        "Color",        "Depth",         "Species",   "Caught",
    "Released",    "Largest lbs",  "Largest oz",    "Length",    "Catch lbs",
    "Catch oz",    "Place points", "Bonus lbs",     "Bonus oz",  "Bonus points",
    "Penalty lbs", "Penalty oz",   "Penalty points"};

// Each byte as GroupKey folds it: letters to lower case; the bytes GroupKey
// trims as blanks are marked so that a record's text is trimmed alike.
struct Fold {
  std::array<unsigned char, 256> lower{};
  std::array<bool, 256> blank{};
  Fold() {
    // GroupKey is run once on each of the 256 byte values, so the tables agree with how the typed
    // text is folded in PrepareOne. A byte whose key comes back empty counts as blank and keeps
    // its own value in `lower`, so a blank inside a text still matches itself.
    for (int c = 0; c < 256; ++c) {
      std::string key = GroupKey(std::string(1, char(c)));
      blank[std::size_t(c)] = key.empty();
      lower[std::size_t(c)] =
          key.empty() ? static_cast<unsigned char>(c) : static_cast<unsigned char>(key[0]);
    }
  }
};
const Fold& Folding() {
  // Built on the first call and shared from then on, so the pass pays for 256 GroupKey calls once
  // and after that does table lookups.
  static const Fold fold;
  return fold;
}

std::string Trim(std::string_view s) {
  // Only spaces are cut. "  7 " gives a = 2 and b = 2, hence "7"; a text of spaces alone has no
  // first character to find and gives the empty string.
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

bool IsTextField(TripField f) { return app::FieldInfo(f).Type == FieldType::Text; }

// A typed number: all of the text must be read, and it must be finite.
bool ReadNumber(const std::string& text, double& value) {
  // Without this test an empty text would pass as 0: strtod would read nothing, and `end` would
  // equal both the start and the end of the text.
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The end test refuses "12abc", where strtod stops after "12". The finite test refuses "inf",
  // "nan" and numbers too large for a double, such as "1e999".
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// Entry 0 is filler, so a month from 1 to 12 indexes its own length directly.
constexpr std::array<int, 13> MONTH_DAYS = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Keys compare in calendar order because the year weighs most, then the month, then the day:
// 06-21-1990 becomes 19900621. A real key is never negative, which leaves -1 free as the mark for
// no date.
std::int32_t KeyOf(int month, int day, int year) {
  if (month < 1 || month > 12 || day < 1 || day > MONTH_DAYS[std::size_t(month)] || year < 0)
    return -1;
  return std::int32_t(year) * 10000 + month * 100 + day;
}

// A typed date: month, day and year as three runs of digits ("6-1-1990",
// "06/01/1990").
std::int32_t TypedDateKey(std::string_view text) {
  std::array<long, 3> parts{};
  std::size_t n = 0, i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      // Separators are skipped one at a time; any other character, a blank included, refuses the
      // whole text.
      if (text[i] != '-' && text[i] != '/' && text[i] != '.') return -1;
      ++i;
      continue;
    }
    if (n == 3) return -1;
    long v = 0;
    std::size_t digits = 0;
    // At most six digits are added up, so a long run cannot overflow `v`, while `digits` goes on
    // counting so that the test below refuses it. "06211990" is one run of eight digits and is
    // therefore no date.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
      if (digits < 6) v = v * 10 + (text[i] - '0');
    if (digits > 4) return -1;
    parts[n++] = v;
  }
  return n == 3 ? KeyOf(int(parts[0]), int(parts[1]), int(parts[2])) : -1;
}

// `i` counts from 0, while the user sees conditions counted from 1.
std::string Numbered(std::size_t i, const std::string& what) {
  return "Condition " + std::to_string(i + 1) + ": " + what;
}

bool PrepareRange(std::size_t i, const FilterCondition& c, PreparedCondition& p,
                  std::string& message) {
  const std::string from = Trim(c.Value), to = Trim(c.To);
  if (from.empty() && to.empty()) {
    message = Numbered(i, std::string("give a From or a To value for ") + FieldLabel(c.Field));
    return false;
  }
  if (c.Field == TripField::TripDate) {
    p.HasLow = !from.empty(), p.HasHigh = !to.empty();
    // An end left blank gets 0, not -1, so the test below for negative keys catches only an end
    // that was typed and could not be read.
    p.LowDate = p.HasLow ? TypedDateKey(from) : 0;
    p.HighDate = p.HasHigh ? TypedDateKey(to) : 0;
    if (p.LowDate < 0 || p.HighDate < 0) {
      message = Numbered(i, "\"" + (p.LowDate < 0 ? from : to) + "\" is not a date (mm-dd-yyyy)");
      return false;
    }
    if (p.HasLow && p.HasHigh && p.LowDate > p.HighDate) {
      message = Numbered(i, "the From date is after the To date");
      return false;
    }
    return true;
  }
  p.HasLow = !from.empty(), p.HasHigh = !to.empty();
  // An end left blank is not read at all and its HasLow or HasHigh stays false, so
  // ConditionMatches leaves that side of the range open.
  if ((p.HasLow && !ReadNumber(from, p.Low)) || (p.HasHigh && !ReadNumber(to, p.High))) {
    // The test above does not tell which end failed, so the lower one is read again to quote the
    // right text. When both are bad, From is named.
    bool lowBad = p.HasLow && !ReadNumber(from, p.Low);
    message = Numbered(i, "\"" + (lowBad ? from : to) + "\" is not a number");
    return false;
  }
  if (p.HasLow && p.HasHigh && p.Low > p.High) {
    message = Numbered(i, "From is greater than To");
    return false;
  }
  return true;
}

bool PrepareOne(std::size_t i, const FilterCondition& c, PreparedCondition& p,
                std::string& message) {
  // This comes before TestsForField, which looks the field up in the field table, and so keeps a
  // value outside the form fields away from that lookup.
  if (std::size_t(c.Field) >= std::size_t(FILTER_FIELDS)) {
    message = Numbered(i, "no such field");
    return false;
  }
  std::vector<FilterTest> fits = TestsForField(c.Field);
  // A default-made FilterCondition is refused here too: it pairs the trip date with Contains, and
  // a date takes only Range and MonthIs.
  if (std::find(fits.begin(), fits.end(), c.Test) == fits.end()) {
    message = Numbered(i, std::string(FieldLabel(c.Field)) + " cannot be tested with \"" +
                              TestName(c.Test) + "\"");
    return false;
  }
  p.Field = c.Field;
  p.Test = c.Test;
  switch (c.Test) {
    case FilterTest::Contains:
    case FilterTest::Equals:
    case FilterTest::StartsWith:
      p.Key = GroupKey(c.Value);
      // An empty key is allowed for Equals, where it finds the trips whose field is blank. For the
      // other two it is refused: StartsWith would match every trip, and Contains needs a first
      // character to look for.
      if (p.Key.empty() && c.Test != FilterTest::Equals) {
        message = Numbered(i, std::string("type the text to look for in ") + FieldLabel(c.Field));
        return false;
      }
      return true;
    case FilterTest::MonthIs:
      p.Month = MonthOfText(Trim(c.Value));
      if (p.Month == 0) {
        message = Numbered(i, "\"" + Trim(c.Value) + "\" is not a month (1 to 12 or its name)");
        return false;
      }
      return true;
    case FilterTest::Range:
      return PrepareRange(i, c, p, message);
  }
  return false;
}

double NumberOf(const std::uint8_t* rec, TripField f) {
  const app::TripFieldInfo& info = app::FieldInfo(f);
  switch (info.Type) {
    case FieldType::Int16:
      return tui::GetInt16LE(rec + info.Offset);
    case FieldType::Single:
      return tui::GetSingleLE(rec + info.Offset);
    case FieldType::Double:
      return tui::GetDoubleLE(rec + info.Offset);
    case FieldType::Text:
      break;
  }
  // A text field has no number. NaN makes ConditionMatches turn the trip down.
  return std::nan("");
}

// The text tests read the record's bytes in place, folding each as they
// compare it. The key has no blanks around it, so a match never takes in
// the blanks around the field's text: "contains" need not trim at all.
bool TextMatches(const PreparedCondition& c, const std::uint8_t* rec) {
  const app::TripFieldInfo& info = app::FieldInfo(c.Field);
  const Fold& fold = Folding();
  const std::uint8_t* p = rec + info.Offset;
  const auto* key = reinterpret_cast<const unsigned char*>(c.Key.data());
  const std::size_t n = c.Key.size(), width = std::size_t(info.Width);
  if (c.Test == FilterTest::Contains) {
    // Besides being quicker, this covers a key longer than the field. A key of 4 in a field of 18
    // is tried at positions 0 to 14, so no comparison reads past the field.
    if (n > width) return false;
    for (std::size_t i = 0; i + n <= width; ++i) {
      if (fold.lower[p[i]] != key[0]) continue;
      std::size_t j = 1;
      while (j < n && fold.lower[p[i + j]] == key[j]) ++j;
      if (j == n) return true;
    }
    return false;
  }
  std::size_t a = 0;
  while (a < width && fold.blank[p[a]]) ++a;
  // `a` stops at `width` at the latest, so the unsigned subtraction cannot wrap. For a field of
  // blanks the difference is 0, and only an empty key gets past this line.
  if (width - a < n) return false;
  for (std::size_t j = 0; j < n; ++j)
    if (fold.lower[p[a + j]] != key[j]) return false;
  if (c.Test == FilterTest::StartsWith) return true;
  for (std::size_t k = a + n; k < width; ++k)  // equals: nothing but blanks after it
    if (!fold.blank[p[k]]) return false;
  return true;
}

// The trip date's key: at once for the usual "mm-dd-yyyy" of digits, through
// the general reading for anything else.
std::int32_t RecordDateKey(const std::uint8_t* rec) {
  auto digit = [&](int i) { return rec[i] >= '0' && rec[i] <= '9'; };
  // The ten date bytes are taken from the very start of the record. The fast path skips only the
  // general splitting: KeyOf still checks the month and day, so "13-01-1990" gives -1 here as
  // well.
  if (digit(0) && digit(1) && rec[2] == '-' && digit(3) && digit(4) && rec[5] == '-' && digit(6) &&
      digit(7) && digit(8) && digit(9)) {
    auto v = [&](int i) { return rec[i] - '0'; };
    return KeyOf(v(0) * 10 + v(1), v(3) * 10 + v(4), v(6) * 1000 + v(7) * 100 + v(8) * 10 + v(9));
  }
  return DateKey(std::string_view(reinterpret_cast<const char*>(rec), 10));
}

bool ConditionMatches(const PreparedCondition& c, const std::uint8_t* rec) {
  if (c.Test != FilterTest::Range && c.Test != FilterTest::MonthIs) return TextMatches(c, rec);
  if (c.Field == TripField::TripDate) {
    std::int32_t key = RecordDateKey(rec);
    if (key < 0) return false;  // a trip without a real date is in no range or month
    // Dividing by 100 drops the day and the remainder drops the year: 19900621 gives 199006, then
    // 6.
    if (c.Test == FilterTest::MonthIs) return key / 100 % 100 == c.Month;
    // Both ends belong to the range, and a missing end lets everything through on its side. The
    // number test below works the same way.
    return (!c.HasLow || key >= c.LowDate) && (!c.HasHigh || key <= c.HighDate);
  }
  double v = NumberOf(rec, c.Field);
  if (std::isnan(v)) return false;
  return (!c.HasLow || v >= c.Low) && (!c.HasHigh || v <= c.High);
}

}  // namespace

const char* FieldLabel(TripField field) {
  std::size_t i = std::size_t(field);
  return i < LABELS.size() ? LABELS[i] : "";
}

std::vector<FilterTest> TestsForField(TripField field) {
  // The date must be tested for first: it is stored as text and would otherwise be offered the
  // text tests.
  if (field == TripField::TripDate) return {FilterTest::Range, FilterTest::MonthIs};
  if (IsTextField(field)) return {FilterTest::Contains, FilterTest::Equals, FilterTest::StartsWith};
  return {FilterTest::Range};
}

const char* TestName(FilterTest test) {
  switch (test) {
    case FilterTest::Contains:
      return "contains";
    case FilterTest::Equals:
      return "equals";
    case FilterTest::StartsWith:
      return "starts with";
    case FilterTest::Range:
      return "from..to";
    case FilterTest::MonthIs:
      return "month is";
  }
  return "";
}

bool PrepareFilter(const std::vector<FilterCondition>& conditions, PreparedFilter& out,
                   std::string& message) {
  // `out` is emptied before anything can fail and again on a bad condition, so a refused filter
  // holds no conditions. TripMatches would accept every trip with such a filter, so callers must
  // heed the false result.
  out.Conditions.clear();
  if (conditions.size() > FILTER_CONDITIONS) {
    message = "At most " + std::to_string(FILTER_CONDITIONS) + " conditions can be given";
    return false;
  }
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    PreparedCondition p;
    if (!PrepareOne(i, conditions[i], p, message)) {
      out.Conditions.clear();
      return false;
    }
    out.Conditions.push_back(std::move(p));
  }
  return true;
}

bool TripMatches(const PreparedFilter& filter, const std::uint8_t* record) {
  // Conditions are tried in the order given and the first one that fails ends the work on that
  // record.
  for (const PreparedCondition& c : filter.Conditions)
    if (!ConditionMatches(c, record)) return false;
  return true;
}

std::int32_t DateKey(std::string_view text) {
  std::int16_t m = 0, d = 0, y = 0;
  app::SplitDate(text, m, d, y);
  return KeyOf(m, d, y);
}

int MonthOfText(std::string_view text) {
  if (text.empty()) return 0;
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Digits are taken as a number of one or two places, so "6" and "06" give 6, while "13" and
    // "006" give 0.
    if (text.size() > 2) return 0;
    int m = std::atoi(std::string(text).c_str());
    return m >= 1 && m <= 12 ? m : 0;
  }
  std::string key = GroupKey(text);
  for (int m = 1; m <= 12; ++m) {
    std::string name = GroupKey(tui::MonthName(m));
    // A short form must have exactly three letters: "jun" finds June, but "ju", which would fit
    // two months, and "sept" find none.
    if (key == name || (key.size() == 3 && name.starts_with(key))) return m;
  }
  return 0;
}

FoundTrips FindTrips(const std::string& logPath, const PreparedFilter& filter) {
  FoundTrips found;
  std::uint32_t place = 0;
  bool ok = ReadTripBlocks(logPath, [&](const std::uint8_t* records, std::size_t count) {
    // `place` lives outside the callback and runs on from block to block, while `i` starts again
    // in each. It advances for every record, matching or not, so it ends as the total.
    for (std::size_t i = 0; i < count; ++i, ++place)
      if (TripMatches(filter, records + i * app::TRIP_RECORD_SIZE)) found.Places.push_back(place);
  });
  found.Total = place;
  found.ReadError = !ok;
  return found;
}

std::string CountText(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come make whole groups of three: "4112" gets
    // one before its second digit, with three left, and becomes "4,112". The sign is added at the
    // end so that it does not count as a digit.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace records
