// The comments editor's text logic: wrapping, insertion with re-wrap and the
// editing keys. The screen side is in commentsbox.cpp.
#include "records/comments.h"

#include <algorithm>

#include "tui/tui_bytes.h"

namespace records {
namespace {

std::string ReduceBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (ch != ' ' || out.empty() || out.back() != ' ') out += ch;
  return out;
}

std::string Fit(std::string s, int width) {
  s.resize(std::size_t(width), ' ');
  return s;
}

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

int CountText(const std::vector<std::string>& lines, int from, int count, bool skipMarker) {
  int n = 0;
  for (int i = from; i <= count; ++i)
    for (char ch : lines[std::size_t(i - 1)])
      if (ch != ' ' && !(skipMarker && ch == REFLOW_MARKER)) ++n;
  return n;
}

// Splits a paragraph into lines `from`..count by successive wraps.
void FillLines(std::vector<std::string>& lines, std::string text, int from, int width, int count) {
  for (int i = from; i <= count; ++i) {
    std::string rest;
    WrapLine(text, rest, width);
    lines[std::size_t(i - 1)] = text;
    text = rest;
  }
}

// The re-wrap step of an insertion, leaving the marker in the lines. Returns
// the number of markers that stood before the insertion point on its line, so
// that the inserted one can be told from markers the user typed.
int PlaceMarker(std::vector<std::string>& lines, int row, int col, int width, int count) {
  std::string& line = lines[std::size_t(row - 1)];
  std::string work =
      line.substr(0, std::size_t(col - 1)) + REFLOW_MARKER + line.substr(std::size_t(col - 1));
  int before = int(std::count(line.begin(), line.begin() + (col - 1), REFLOW_MARKER));
  if (work.back() == ' ') {
    line = work.substr(0, std::size_t(width));
    return before;
  }
  for (int i = row + 1; i <= count; ++i) work += ' ' + lines[std::size_t(i - 1)];
  FillLines(lines, ReduceBlanks(tui::Trim(work)), row, width, count);
  return before;
}

}  // namespace

void WrapLine(std::string& text, std::string& rest, int width) {
  std::string t = text + std::string(std::size_t(width), ' ');
  // p is 1-based: start at position width + 1 and step back to a blank.
  int p = width + 1;
  while (t[std::size_t(p - 1)] != ' ' && p > 1) --p;
  std::string line;
  if (p == 1) {
    rest = t.substr(std::size_t(width));
    line = t.substr(0, std::size_t(width));
  } else {
    rest = t.substr(std::size_t(p));
    line = t.substr(0, std::size_t(p - 1));
  }
  text = Fit(line, width);
  auto last = rest.find_last_not_of(' ');
  rest.erase(last == std::string::npos ? 0 : last + 1);
}

void InsertWithReflow(std::vector<std::string>& lines, char ch, int& row, int& col, int width,
                      int lineCount) {
  int skip = PlaceMarker(lines, row, col, width, lineCount);
  // The inserted marker can only have moved down from its line; markers typed
  // before it on that line keep their order through the re-wrap.
  for (int i = row; i <= lineCount; ++i) {
    std::string& line = lines[std::size_t(i - 1)];
    for (int j = 0; j < width; ++j) {
      if (line[std::size_t(j)] != REFLOW_MARKER) continue;
      if (skip-- > 0) continue;
      line[std::size_t(j)] = ch;
      row = i;
      col = j + 2;
      return;
    }
  }
  row = lineCount;
  col = width;
}

bool InsertWouldDropText(const std::vector<std::string>& lines, int row, int col, int width,
                         int lineCount) {
  std::vector<std::string> trial = lines;
  int before = CountText(lines, row, lineCount, false);
  int r = row, c = col;
  InsertWithReflow(trial, 'x', r, c, width, lineCount);
  // The 'x' stands for the new character: one more than before when nothing fell off.
  return CountText(trial, row, lineCount, false) != before + 1;
}

TextBox OpenTextBox(const std::string& text, int width, int count) {
  TextBox box;
  box.width = width;
  box.count = count;
  box.lines.assign(std::size_t(count), std::string(std::size_t(width), ' '));
  FillLines(box.lines, tui::Trim(text), 1, width, count);
  return box;
}

std::string TextBoxText(const TextBox& box) {
  std::string text;
  for (const auto& line : box.lines) text += ' ' + tui::Trim(line);
  return tui::Trim(ReduceBlanks(text));
}

namespace {

std::string& Line(TextBox& b, int r) { return b.lines[std::size_t(r - 1)]; }

char CharAt(TextBox& b, int c) {
  return c >= 1 && c <= b.width ? Line(b, b.row)[std::size_t(c - 1)] : ' ';
}

void DeleteAt(TextBox& b, int c) {
  std::string& line = Line(b, b.row);
  if (c < 1 || c > b.width) return;
  line.erase(std::size_t(c - 1), 1);
  line += ' ';
}

KeyResult Backspace(TextBox& b) {
  if (b.col > 1) {
    DeleteAt(b, b.col - 1);
    --b.col;
    return {};
  }
  if (b.row == 1) {
    std::string text = TextBoxText(b);
    FillLines(b.lines, text, 1, b.width, b.count);
    return {};
  }
  // Joins the line to the one above: a blank goes in after the end of that
  // line, and then the two characters before the cursor go, so that the two
  // texts end up one blank apart with the cursor on the first joined one.
  if (InsertWouldDropText(b.lines, b.row - 1, b.width + 1, b.width, b.count))
    return {KeySound::ErrorTone};
  --b.row;
  b.col = b.width + 1;
  InsertWithReflow(b.lines, ' ', b.row, b.col, b.width, b.count);
  int c = b.col;
  std::string& line = Line(b, b.row);
  line = c > 2 ? line.substr(0, std::size_t(c - 3)) + line.substr(std::size_t(c - 1))
               : line.substr(std::size_t(c));
  line = Fit(line, b.width);
  b.col = c - 1;
  return {};
}

KeyResult Enter(TextBox& b) {
  if (b.row >= b.count || !IsBlankLine(Line(b, b.count))) return {KeySound::Beep};
  for (int i = b.count; i > b.row + 1; --i) Line(b, i) = Line(b, i - 1);
  std::string& line = Line(b, b.row);
  std::size_t c = std::size_t(b.col - 1);
  std::string tail = line.substr(std::min(c, line.size()));
  line = Fit(line.substr(0, c), b.width);
  Line(b, b.row + 1) = Fit(tail, b.width);
  ++b.row;
  b.col = 1;
  return {};
}

void End(TextBox& b) {
  auto last = Line(b, b.row).find_last_not_of(' ');
  b.col = last == std::string::npos ? 1 : int(last) + 2;
}

void WordRight(TextBox& b) {
  while (CharAt(b, b.col) != ' ' && b.col < b.width) ++b.col;
  while (CharAt(b, b.col) == ' ' && b.col < b.width) ++b.col;
}

void WordLeft(TextBox& b) {
  while (CharAt(b, b.col) != ' ' && b.col > 1) --b.col;
  while (CharAt(b, b.col) == ' ' && b.col > 1) --b.col;
  while (CharAt(b, b.col) != ' ' && b.col > 1) --b.col;
  if (b.col != 1) ++b.col;
}

void DeleteLine(TextBox& b) {
  if (b.row < b.count) {
    b.lines.erase(b.lines.begin() + (b.row - 1));
    b.lines.push_back(std::string(std::size_t(b.width), ' '));
  }
  b.col = 1;
}

// Ctrl+Q then y: the line is cleared from the cursor to its end.
void ClearToEnd(TextBox& b) {
  std::string& line = Line(b, b.row);
  if (b.col <= b.width) std::fill(line.begin() + (b.col - 1), line.end(), ' ');
}

KeyResult Type(TextBox& b, char ch) {
  bool clear = b.ctrlQ && ch == 'y';
  b.ctrlQ = false;
  KeyResult result;
  if (b.insert) {
    if (InsertWouldDropText(b.lines, b.row, b.col, b.width, b.count)) {
      // A full box: the character is refused rather than pushing the last
      // words out of it.
      if (!clear) return {KeySound::ErrorTone};
      ClearToEnd(b);
      return {};
    }
    InsertWithReflow(b.lines, ch, b.row, b.col, b.width, b.count);
  } else if (b.col > b.width) {
    // Nothing under the cursor to replace: the character is refused.
    if (clear) return {};
    result.sound = KeySound::ErrorTone;
    if (b.row < b.count) {
      ++b.row;
      b.col = 1;
    }
    return result;
  } else {
    Line(b, b.row)[std::size_t(b.col - 1)] = ch;
    if (b.col < b.width) {
      ++b.col;
    } else if (b.row < b.count) {
      ++b.row;
      b.col = 1;
    }
  }
  if (b.row > b.count) {
    b.row = b.count;
    b.col = b.width;
  }
  if (clear) {
    if (b.col > 1) {
      --b.col;
    } else if (b.row > 1) {
      --b.row;
      b.col = b.width;
    }
    ClearToEnd(b);
  }
  return result;
}

}  // namespace

KeyResult EditKey(TextBox& b, int key) {
  switch (key) {
    case KEY_INSERT:
      b.insert = !b.insert;
      return {};
    case KEY_BACKSPACE:
      return Backspace(b);
    case KEY_DELETE:
      DeleteAt(b, b.col);
      return {};
    case KEY_UP:
      b.row = std::max(1, b.row - 1);
      return {};
    case KEY_DOWN:
      b.row = std::min(b.count, b.row + 1);
      return {};
    case KEY_LEFT:
      b.col = std::max(1, b.col - 1);
      return {};
    case KEY_RIGHT:
      if (b.col < b.width) ++b.col;
      return {};
    case KEY_ENTER:
      return Enter(b);
    case KEY_HOME:
      b.col = 1;
      return {};
    case KEY_END:
      End(b);
      return {};
    case KEY_CTRL_RIGHT:
      WordRight(b);
      return {};
    case KEY_CTRL_LEFT:
      WordLeft(b);
      return {};
    case KEY_CTRL_Y:
      DeleteLine(b);
      return {};
    case KEY_CTRL_Q:
      b.ctrlQ = true;
      return {};
    case KEY_ESC:
    case KEY_PGUP:
    case KEY_PGDN:
      return {KeySound::None, false, true};
    case KEY_F1:
      return {KeySound::None, true, false};
    default:
      break;
  }
  // Extended keys (negative codes), control characters and codes that are no
  // key do nothing here.
  if (key < tui::key::SPACE || key > 255) return {KeySound::ErrorTone};
  return Type(b, char(key));
}

}  // namespace records
