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

// Lines the window shows at once, and its inner width.
constexpr int LIST_VIEW_ROWS = 19;
constexpr int LIST_VIEW_COLS = 76;

// Shows the lines under `title` with `legend` on the bottom border until Esc
// or one of `endKeys` (letters, either case) is pressed; F1 shows helpTopic.
// Up, Down, PgUp, PgDn, Home and End move through the lines. Returns the
// letter in upper case, or 27 for Esc. A letter of `actionKeys` runs
// `action` with it (upper case) and the window stays.
int ShowListWindow(std::string_view title, const std::vector<ListLine>& lines,
                   std::string_view legend, std::string_view endKeys, int helpTopic,
                   std::string_view actionKeys = {},
                   const std::function<void(int letter)>& action = {});

// The first line shown when `top` (from 0) is moved by `key` over `count`
// lines: kept between 0 and the last full page.
int ListTopAfterKey(int top, int key, int count);

}  // namespace records
