// The bottom border of the full-screen trip form: the log's name and the
// record number ("[ LAKE.DBF     Rec :    3 of   12 ]" from column 3).
//
// The main screen's clock keeps running at row 25, columns 71-78, over these
// forms, so the title ends before it: a long name is shortened with a mark,
// and a number slot is five places, or one more than a wider number's digits
// so that it never runs into "Rec :" or "of".
#pragma once

#include <string>

#include "tui/tui.h"

namespace records {

constexpr int RECORD_TITLE_COL = 3;
constexpr int FORM_CLOCK_COL = 71;

struct RecordTitle {
  int numberCol = 0;  // screen column of the record number's slot
  int countCol = 0;   // of the count's slot (0: the title has none)
  int width = 5;      // places of each slot
  tui::Attr attr = 0x13;
};

// The slot width that holds every number up to `largest`.
int RecordSlotWidth(long largest);

// Draws the title in `attr` with empty slots for numbers up to `largest`,
// with or without the count, ending by column `lastCol` (before the clock
// unless the caller has more on the border); returns where the numbers go.
RecordTitle ShowRecordTitle(const std::string& shortName, long largest, bool withCount,
                            tui::Attr attr, int lastCol = FORM_CLOCK_COL - 2);

// A number right-aligned in its slot.
void ShowRecordSlot(const RecordTitle& title, int col, long number);

}  // namespace records
