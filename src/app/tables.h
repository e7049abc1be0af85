// The fixed tables of "DBFV4.OVL": the feeding-bar widths of the Solar/Lunar
// chart and the 25 sort keys over the trip record. The file is text: 114
// whole numbers separated by commas, blanks or line ends, in this order:
//
//   BarWidthBySeason  24 numbers, band by band (1..4), in each band the six
//                     seasons (1..6); half character cells
//   BarWidthByMoon    15 numbers, moon index 0..14
//   SortKeyTable      25 keys of three numbers: offset, length, kind
//                     (0 text, otherwise an unsigned little-endian number)
//
// The build writes the file from resources/tables/dbfv4.txt.
#pragma once

#include <string>
#include <string_view>

#include "app/appstate.h"

namespace app {

constexpr const char* TABLES_FILE = "DBFV4.OVL";
constexpr int TABLE_NUMBERS = 114;

// Fills the three tables of `state` from the file's text. On a short or
// damaged text (fewer than 114 numbers, something that is not a number, a
// value beyond 16 bits, a negative width, a sort key outside the trip record)
// the tables are left as they were, `error` says what is wrong and the
// result is false. Numbers after the 114th are ignored.
bool ParseTables(std::string_view text, AppState& state, std::string& error);

// Reads `path`; a missing or unreadable file is an error like a damaged one.
bool ReadTablesFile(const std::string& path, AppState& state, std::string& error);

// Finds "DBFV4.OVL" among the resource directories and reads it; the program
// cannot run without it, so any failure ends it (terminal restored) with a
// message naming the file and what is wrong.
void LoadTables(AppState& state);

}  // namespace app
