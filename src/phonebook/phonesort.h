// Sorting the directory by name (Phone > Sort by name, and after every
// deletion). The whole file is sorted in memory and written back with
// tui::ReplaceFile: a new file beside it, flushed and renamed over it, so a
// failure leaves the directory exactly as it was.
#pragma once

#include <string>

#include "phonebook/phonefile.h"

namespace phonebook {

// Deletes entry `rec` of the directory open and locked in `file`: the last
// entry takes its place, the last place is dropped and the rest is sorted.
// Returns the entries left, or -1 when nothing was changed (the user has
// been told why).
long DeleteEntry(DirectoryFile& file, const std::string& path, long rec);

}  // namespace phonebook
