/*
 * Shows the directory as a scrolling, read-only table. The event loop changes only two numbers,
 * the top entry and the view, and a page is drawn again when either differs from what was last
 * drawn. Drawing reads the entries from the file one by one and lays each out as a fixed-width
 * line, so no list is held in memory. The entry count is taken once, after opening, and bounds the
 * scrolling from then on.
 */
#include "phonebook/phonelist.h"

#include <algorithm>
#include <array>

#include "app/dialogs.h"
#include "phonebook/notices.h"
#include "phonebook/phonebook.h"
#include "phonebook/phonefile.h"
#include "tui/tui.h"

namespace phonebook {
namespace {

constexpr tui::Attr WINDOW_ATTR = 0x13;  // cyan on blue
constexpr tui::Attr HEADER_ATTR = 0x5F;  // white on magenta
constexpr tui::Attr FIELD_ATTR = 0x1B;   // light cyan on blue
constexpr tui::Attr TITLE_ATTR = 0x1E;   // yellow on blue
constexpr tui::Attr HELP_ATTR = 0x1E;
constexpr int WINDOW_ROWS = 24, WINDOW_COLS = 77;
constexpr int FIRST_LINE_ROW = 3;  // window rows 1 and 2: header and rule

// Where each view's fields stand on a line (1-based columns).
struct Column {
  PhoneField field;
  int column;
};
// Each field must end inside LIST_WIDTH and before the next one starts, since ListLine writes
// fields at full width. In the third view the city fills columns 34-58, the state 61-62 and the
// zip 65-74.
const std::array<std::vector<Column>, LIST_VIEWS>& ViewColumns() {
  static const std::array<std::vector<Column>, LIST_VIEWS> views{{
      {{PhoneField::PhoneName, 7}, {PhoneField::HomePhone, 34}, {PhoneField::WorkPhone, 48}},
      {{PhoneField::PhoneName, 7}, {PhoneField::PhoneAddress, 34}},
      {{PhoneField::PhoneName, 7},
       {PhoneField::PhoneCity, 34},
       {PhoneField::PhoneState, 61},
       {PhoneField::PhoneZip, 65}},
      {{PhoneField::PhoneComments, 7}},
  }};
  return views;
}

// "Quit: ESC   Move: ← → ↑ ↓  PGUP PGDN HOME END" in code page 437.
std::string HelpLine() {
  return std::string("Quit: ESC   Move: ") + "\x1B \x1A \x18 \x19" + "  PGUP PGDN HOME END";
}

void DrawPage(const DirectoryFile& file, long top, long count, int view) {
  tui::PrintAt(1, 1, HEADER_ATTR, ListHeader(view));
  const std::string blank(LIST_WIDTH, ' ');
  for (int i = 0; i < LIST_LINES; ++i) {
    const int row = FIRST_LINE_ROW + i;
    // The row is blanked first so that nothing of the previous page remains when there is no entry
    // to put on it.
    tui::PrintAt(row, 1, WINDOW_ATTR, blank);
    PhoneBytes rec{};
    const long number = top + i;
    // An entry that cannot be read (the file was cut short meanwhile) stays blank.
    if (number > count || !ReadEntry(file, number, rec)) continue;
    const std::string line = ListLine(number, rec.data(), view);
    tui::PrintAt(row, 1, WINDOW_ATTR, line.substr(0, LIST_DATA_COLUMN - 1));
    // The line is cut at column 7 so that the number and the fields get different colours; columns
    // count from 1 and string positions from 0, hence the - 1.
    tui::PrintAt(row, LIST_DATA_COLUMN, FIELD_ATTR, line.substr(LIST_DATA_COLUMN - 1));
  }
}

}  // namespace

const std::string& ListHeader(int view) {
  static const std::array<std::string, LIST_VIEWS> headers{{
      " Rec  Name                       Home Phone    Work Phone                  ",
      " Rec  Name                       Address                                   ",
      " Rec  Name                       City                       St  Zip        ",
      " Rec  Comments                                                             ",
  }};
  // A view outside 0 .. 3 is pulled to the nearest one, here and in ListLine, so header and fields
  // still match.
  return headers[std::size_t(std::clamp(view, 0, LIST_VIEWS - 1))];
}

std::string ListLine(long number, const std::uint8_t* rec, int view) {
  std::string line(LIST_WIDTH, ' ');
  std::string digits = std::to_string(number);
  if (digits.size() > 5) digits = digits.substr(digits.size() - 5);  // room up to column 6
  // `end` is the column of the last digit. Number 7 gives max(4, 2) = 4 and stands in column 4;
  // 12345 gives 6 and fills columns 2-6, just short of the fields. Of 123456 only 23456 is shown.
  const std::size_t end = std::max<std::size_t>(4, 1 + digits.size());
  line.replace(end - digits.size(), digits.size(), digits);
  for (const Column& c : ViewColumns()[std::size_t(std::clamp(view, 0, LIST_VIEWS - 1))]) {
    const std::string text = FieldText(rec, c.field);
    // The text replaces as many blanks as it has characters, so the line keeps its width and later
    // columns do not shift.
    line.replace(std::size_t(c.column - 1), text.size(), text);
  }
  return line.substr(0, LIST_WIDTH);
}

long ClampTop(long top, long count) {
  // With 50 entries the top stops at 31 and the page shows 31-50. With 5 entries the limit is -14,
  // which the next line raises to 1; the lower bound must therefore be applied last.
  top = std::min(top, count - (LIST_PAGE_STEP));
  return std::max(top, 1L);
}

void ListPhoneBook(const std::string& phoneFile) {
  DirectoryFile file;
  std::string error;
  OpenResult opened = OpenForReading(phoneFile, file, error);
  if (!Opened(opened, phoneFile, error)) return;
  const long count = EntryCount(file);
  if (count == 0) {
    app::ShowMessage(NO_RECORDS_MESSAGE);
    return;
  }

  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, WINDOW_ROWS, WINDOW_COLS, WINDOW_ATTR, 2, 1, 1, tui::WF_CLOSE);
  // Neither drawn value can match a real top or view, so the first pass always draws.
  long top = 1, drawnTop = 0;
  int view = 0, drawnView = -1;
  bool shown = false;
  for (;;) {
    if (top != drawnTop || view != drawnView) {
      tui::SelectWindow(window);
      DrawPage(file, top, count, view);
      drawnTop = top;
      drawnView = view;
      // The window is put on the screen once, after its first page has been drawn; later passes
      // only redraw the rows and header.
      if (!shown) {
        tui::PrintAt(2, 1, WINDOW_ATTR, std::string(LIST_WIDTH, '\xC4'));
        tui::DisplayWindow(window, 0, 0, WINDOW_ROWS, WINDOW_COLS);
        app::WindowTitle(WINDOW_ROWS, WINDOW_COLS, 2, 0, TITLE_ATTR,
                         "Creelbox Telephone Directory");
        app::WindowTitle(WINDOW_ROWS, WINDOW_COLS, 3, 0, HELP_ATTR, HelpLine());
        shown = true;
      }
    }
    const int event = tui::GetEvent(0);
    if (event == tui::EV_ESC || event == tui::EV_RIGHT_BUTTON) break;
    switch (event) {
      case tui::EV_END:
        // This and the steps below may go out of range; ClampTop after the switch brings the top
        // back, here to the start of the last full page.
        top = count;
        break;
      case tui::EV_HOME:
        top = 1;
        break;
      case tui::EV_PGDN:
        top += LIST_PAGE_STEP;
        break;
      case tui::EV_PGUP:
        top -= LIST_PAGE_STEP;
        break;
      case tui::EV_DOWN:
      case tui::EV_WHEEL_DOWN:
        ++top;
        break;
      case tui::EV_UP:
      case tui::EV_WHEEL_UP:
        --top;
        break;
      case tui::EV_RIGHT:
        if (view < LIST_VIEWS - 1) ++view;
        break;
      case tui::EV_LEFT:
        if (view > 0) --view;
        break;
      default:
        break;
    }
    top = ClampTop(top, count);
  }
  tui::CloseWindow(window);
}

}  // namespace phonebook
