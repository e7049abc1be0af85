// The "What worked" tables on paper: the same lines the window shows, under
// a heading, one printer job, pages of 60 lines each ended by the title line.
#pragma once

#include <string>
#include <vector>

namespace print {

void PrintWhatWorked(const std::vector<std::string>& lines);

}  // namespace print
