// The Print menu's reports (choices 301, 302, 304 and 307): all trips of a
// log two to a page, the summary sheet of a log, summary sheets of logs
// picked one after another, and a bare form feed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace print {

// What PrintReport prints.
constexpr int ITEM_SUMMARY = 1;
constexpr int ITEM_RECORDS = 2;
constexpr int ITEM_FORM_FEED = 7;  // any other item gives a form feed only

// Prints one report of the log (which must hold a trip: otherwise the
// message of the log check, and nothing printed) under the "Printing
// Records....." window.
void PrintReport(const std::string& fileName, int item);

// The records printout of the trips at `places` of the log (record number -
// 1, ascending, as Find trips keeps them), as PrintReport prints a log.
void PrintFoundTrips(const std::string& fileName, const std::vector<std::uint32_t>& places);

// Lets the user pick logs with the file picker until it is left, and prints
// the summary sheet of each. The current file is not touched.
void PrintSummaries();

}  // namespace print
