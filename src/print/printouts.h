// The two printouts of a trip log, written into an open printout. Both stop
// at a cancel check after a Cancel; readError is set when the log could not
// be read to its end (the printout then stops too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/printer.h"

namespace print {

// Page heads, 27-line record blocks two to a page, the filler of a last trip
// alone on its page and the page footers. With `places` (record number - 1,
// as Find trips keeps them) only those trips, numbered 1 to their count as
// a log holding just them would be.
void PrintRecordPages(Printout& p, const std::string& fileName, const std::string& shortName,
                      const std::string& date, bool& readError,
                      const std::vector<std::uint32_t>* places = nullptr);

// The summary sheet: the totals of the log on one page.
void PrintSummarySheet(Printout& p, const std::string& fileName, const std::string& shortName,
                       const std::string& date, bool& readError);

// Text padded with blanks up to `col` (1-based: the next character lands
// there), starting a new line first when the text is already past it.
void MoveToColumn(std::string& line, int col);

}  // namespace print
