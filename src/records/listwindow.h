// A framed window of text lines that the user pages through with the cursor
// keys, for reports longer than a screen (the import's summary, "What
// worked"). Only the lines in view are drawn: paging a list of thousands of
// lines redraws the window's rows, nothing else.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/tui.h"

namespace records {

constexpr tui::Attr LIST_TEXT_ATTR = 0x13;   // cyan on blue
constexpr tui::Attr LIST_VALUE_ATTR = 0x1E;  // yellow on blue
constexpr tui::Attr LIST_HEAD_ATTR = 0x1B;   // light cyan on blue
constexpr tui::Attr LIST_WARN_ATTR = 0x1C;   // light red on blue

// One line: its text in `Attr`, and optionally a second piece (a bar) at
// column `ExtraCol` in `ExtraAttr`. Texts are code page 437.
struct ListLine {
  std::string Text;
  tui::Attr Attr = LIST_TEXT_ATTR;
  int ExtraCol = 0;
  std::string Extra;
  tui::Attr ExtraAttr = LIST_VALUE_ATTR;
};

inline ListLine TextLine(std::string text = {}, tui::Attr attr = LIST_TEXT_ATTR) {
  ListLine line;
  line.Text = std::move(text);
  line.Attr = attr;
  return line;
}
inline ListLine ValueLine(std::string label, int col, std::string value) {
  ListLine line = TextLine(std::move(label));
  line.ExtraCol = col;
  line.Extra = std::move(value);
  return line;
}

// Lines the window shows at once, and its inner width. Under them a rule and
// the row of buttons.
constexpr int LIST_VIEW_ROWS = 17;
constexpr int LIST_VIEW_COLS = 76;
// The room of a line: a blank stands between it and the frame on each side,
// so column 1 of a line (and of `ExtraCol`) is the window's column 2.
constexpr int LIST_TEXT_COLS = LIST_VIEW_COLS - 2;

// A button under the lines: pressed by a click or by its hot letter (either
// case, with or without Alt). Enter presses none: no answer is given by
// accident. Its result is
// what ShowListWindow returns, unless it is an action: then `action` runs
// with the result and the window stays.
struct ListButton {
  std::string Caption;  // "Print": shown as "< Print >"
  char Hot = 0;         // a letter of the caption
  int Result = 0;
  bool Action = false;
};

// Shows the lines under `title` with `legend` on the bottom border and the
// buttons under them until Esc, the right mouse button, the close box or a
// button that is not an action; F1 shows helpTopic. Up, Down, PgUp, PgDn,
// Home and End move through the lines. Returns the button's result, or 27.
int ShowListWindow(std::string_view title, const std::vector<ListLine>& lines,
                   std::string_view legend, const std::vector<ListButton>& buttons, int helpTopic,
                   const std::function<void(int result)>& action = {});

// The first line shown when `top` (from 0) is moved by the event (EV_UP,
// EV_PGDN ...) over `count` lines: kept between 0 and the last full page.
int ListTopAfterEvent(int top, int event, int count);

}  // namespace records
