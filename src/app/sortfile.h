// Sorting fixed-size records in memory, and rewriting a trip log in the order
// of one of its 25 sort keys.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AppState;

// Sorts n records of recordSize bytes in place, ascending on keyLength bytes
// at keyOffset: kind 0 compares bytes first to last (text), any other kind
// compares the key as a little-endian number. The order of equal keys is not
// defined.
void SortRecords(std::uint8_t* records, int n, int recordSize, int keyOffset, int keyLength,
                 int kind);

}  // namespace app
