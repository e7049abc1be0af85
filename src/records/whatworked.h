// "What worked" (Review menu): the current log's fish per trip grouped by
// best lure, best colour, species, water and weather conditions, month and
// the moon's quarter on the trip date, each group's ten best, on screen and
// on paper.
//
// Values are grouped regardless of case and of blanks around them ("Spinner "
// and "spinner" are one lure), shown as first written; an empty value is the
// one group "(none)". The log is read once in large blocks (a big one in a
// few ranges side by side); the moon's age is computed once per date, so a
// log of 50,000 trips takes no visible time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"

namespace records {

constexpr int WHAT_WORKED_HELP_TOPIC = 1206;
constexpr std::size_t WORKED_TOP = 10;
constexpr const char* NO_VALUE = "(none)";
// Half cells of the longest bar (the best value's): 20 character cells.
constexpr int WORKED_BAR_HALVES = 38;
// Where a row's bar starts on the line (1-based).
constexpr int WORKED_BAR_COL = 56;

struct WorkedRow {
  std::string Value;  // code page 437, as first written (trimmed)
  std::int64_t Trips = 0;
  std::int64_t Fish = 0;
  double FishPerTrip() const { return Trips > 0 ? double(Fish) / double(Trips) : 0.0; }
};

struct WorkedTable {
  std::string Title;           // "Best lure", "Moon" ...
  std::vector<WorkedRow> Top;  // at most WORKED_TOP, most fish per trip first
  std::size_t GroupCount = 0;  // groups in all, shown or not
};

struct WhatWorked {
  std::int64_t Trips = 0;
  std::int64_t Fish = 0;
  std::vector<WorkedTable> Tables;
  bool MoonLeftOut = false;  // no location chosen: no moon table
  bool ReadError = false;    // the log could not be read to its end
};

// The key a value is grouped by: blanks (and zero bytes) around it removed,
// letters in lower case (the accented letters of code page 437 too); "" for
// an empty value.
std::string GroupKey(std::string_view text);

// The quarter the moon is in at a mean age in days: "New moon" (0 to 3.7
// days and from 25.8 on), "First quarter", "Full moon", "Last quarter".
const char* MoonQuarterName(double age);

// The month name of a trip date ("06-21-1990": "June"), "(none)" when its
// month is not 1..12.
std::string MonthOfDate(std::string_view tripDate);

// The moon's mean age in days on a date at the current location, handed in
// by the top (the sun-and-moon layer computes it); empty when no location is
// chosen.
using MoonAge = std::function<double(int month, int day, int year)>;

// Reads the log and builds the tables in the order above. Without moonAge
// the moon's table is left out (MoonLeftOut). With `places` (record number
// - 1, ascending, as Find trips keeps them) only the trips there count.
WhatWorked ComputeWhatWorked(const std::string& logPath, const MoonAge& moonAge,
                             const std::vector<std::uint32_t>* places = nullptr);

// The same over the whole log counted in `ranges` parts side by side, as a
// big log is (tests of the split; 0 chooses as ComputeWhatWorked does).
WhatWorked ComputeWhatWorkedInRanges(const std::string& logPath, const MoonAge& moonAge,
                                     unsigned ranges);

// The tables as text lines of the printout (and the screen's numbers): for
// each table a title line, a heading and its rows.
std::vector<std::string> WhatWorkedPrintLines(const WhatWorked& w, const std::string& logName);

// The command. moonAge is that of state.CurrentLocation; `print` prints the
// report (the print layer hands it in).
void WhatWorkedReport(const app::AppState& state, const MoonAge& moonAge,
                      const std::function<void(const std::vector<std::string>&)>& print);

// The window over the tables of `w` (computed for the log `logName`), with
// Print when `print` is given.
void ShowWhatWorked(const WhatWorked& w, const std::string& logName,
                    const std::function<void(const std::vector<std::string>&)>& print);

}  // namespace records
