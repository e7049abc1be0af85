// Finding trips: up to six conditions on the fields of a trip, all of which a
// trip must meet, and the one pass over a log that keeps the places of the
// trips that meet them.
//
// A found set is kept as the trips' places in the log (record number - 1,
// four bytes each), in log order: a million trips found take 4 MB, and any
// of them is one read away. The commands that work on "the trips found"
// (summary, What worked, printout, CSV, the quick view) read the log again
// at those places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/triprecord.h"

namespace records {

constexpr std::size_t FILTER_CONDITIONS = 6;
constexpr int FILTER_FIELDS = 28;  // the form fields of a trip, comments not among them

// The tests a field can be put to. Text fields: contains, equals, starts
// with (case and blanks around the value ignored, as What worked groups).
// Numbers: from..to. The date: from..to, or its month.
enum class FilterTest : std::uint8_t { Contains, Equals, StartsWith, Range, MonthIs };

// The label a field has on the trip form ("Lure", "Water pH"), by field.
const char* FieldLabel(app::TripField field);
// The tests that fit a field, the first one the default.
std::vector<FilterTest> TestsForField(app::TripField field);
const char* TestName(FilterTest test);  // "contains", "from..to" ...

// One condition as the user typed it: `Value` is the text looked for, the
// lower end of a range or the month; `To` the upper end of a range.
struct FilterCondition {
  app::TripField Field = app::TripField::TripDate;
  FilterTest Test = FilterTest::Contains;
  std::string Value;
  std::string To;
};

// A condition made ready for the pass: texts folded, numbers and dates read.
struct PreparedCondition {
  app::TripField Field = app::TripField::TripDate;
  FilterTest Test = FilterTest::Contains;
  std::string Key;  // the folded text, for the text tests
  double Low = 0, High = 0;
  bool HasLow = false, HasHigh = false;
  std::int32_t LowDate = 0, HighDate = 0;  // year * 10000 + month * 100 + day
  int Month = 0;
};

struct PreparedFilter {
  std::vector<PreparedCondition> Conditions;  // none: every trip is found
};

// Reads the typed conditions. False with a message naming the condition
// (counted from 1) that is wrong: a test that does not fit its field, an
// empty text, a number or a date that cannot be read, a range without ends
// or with its ends the wrong way round, a month that is not one.
bool PrepareFilter(const std::vector<FilterCondition>& conditions, PreparedFilter& out,
                   std::string& message);

// Whether one 770-byte record meets every condition.
bool TripMatches(const PreparedFilter& filter, const std::uint8_t* record);

// A date text ("06-21-1990") as year * 10000 + month * 100 + day, or -1 when
// it is not a date of a real month and day (the calendar is not checked
// further: "02-30" is refused, "02-29" taken in any year).
std::int32_t DateKey(std::string_view text);
// A month by number ("6", "06") or by name or its first three letters
// ("June", "jun"): 1..12, or 0.
int MonthOfText(std::string_view text);

struct FoundTrips {
  std::vector<std::uint32_t> Places;  // record number - 1, ascending
  std::int64_t Total = 0;             // complete records in the log
  bool ReadError = false;             // not read to its end: Places covers what was read
};

// The one pass: the log read in large blocks, each record tested.
FoundTrips FindTrips(const std::string& logPath, const PreparedFilter& filter);

// "4,112": a count with thousands separated by commas.
std::string CountText(std::int64_t n);

}  // namespace records
