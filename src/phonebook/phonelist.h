// The list of the directory (Phone > List contacts): 20 entries a page in one
// of four column sets, chosen with Left and Right.
#pragma once

#include <string>

#include "phonebook/phonerecord.h"

namespace phonebook {

constexpr int LIST_VIEWS = 4;       // phones, address, city / state / zip, comments
constexpr int LIST_LINES = 20;      // entries on a page
constexpr int LIST_WIDTH = 75;      // the window's inner width
constexpr int LIST_PAGE_STEP = 19;  // PgUp / PgDn keep one entry of the page in sight

// The column header of a view, 75 characters.
const std::string& ListHeader(int view);
// The list line of entry `number` in a view, LIST_WIDTH characters: the
// number right-aligned in columns 2-4 (wider numbers reach to column 6), then
// from LIST_DATA_COLUMN on the view's fields.
constexpr int LIST_DATA_COLUMN = 7;
std::string ListLine(long number, const std::uint8_t* rec, int view);

// The top entry after a movement key: top within 1 .. count - 19.
long ClampTop(long top, long count);

}  // namespace phonebook
