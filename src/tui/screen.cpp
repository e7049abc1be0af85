// State of the screen layer shared by both backends: the cell copy, the
// hardware cursor, the Insert toggle and the mouse callback.
#include "screen.h"

#include <array>
#include <cstdio>
#include <string>

#include "tui.h"

namespace tui::screen {
namespace {
std::array<Cell, ROWS * COLS> cells{};
int cursorRow = 1, cursorCol = 1;
bool cursorShown = false;
bool cursorBlock = false;
bool insertToggle = false;
MouseCallback mouseCallback = nullptr;
int pointerRow = 1, pointerCol = 1;
bool pointerShown = false;
}  // namespace

Cell* Cells() { return cells.data(); }

void SetCursor(int row, int col) {
  cursorRow = row;
  cursorCol = col;
}
void ShowCursor(bool shown) { cursorShown = shown; }
void SetCursorBlock(bool block) { cursorBlock = block; }
int CursorRow() { return cursorRow; }
int CursorCol() { return cursorCol; }
bool CursorShown() { return cursorShown; }
bool CursorBlock() { return cursorBlock; }

bool InsertToggle() { return insertToggle; }
void SetInsertToggle(bool on) { insertToggle = on; }

void SetPointer(int row, int col, bool shown) {
  pointerRow = row;
  pointerCol = col;
  pointerShown = shown;
}
int PointerRow() { return pointerRow; }
int PointerCol() { return pointerCol; }
bool PointerShown() { return pointerShown; }

std::string TerminalSafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto b = std::uint8_t(text[i]);
    if (b < 0x80) {
      out += (b < 0x20 || b == 0x7F) ? '?' : char(b);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence passes unless it encodes a C1 control (U+0080 to
    // U+009F, which some terminals obey); a stray byte, which an 8-bit
    // terminal could take for a control, does not.
    // 0xF5 to 0xFF begin no sequence: the bytes after one stay stray bytes.
    std::size_t len = b >= 0xF0 && b < 0xF5   ? 4
                      : b >= 0xE0 && b < 0xF0 ? 3
                      : b >= 0xC2 && b < 0xE0 ? 2
                                              : 0;
    bool whole = len > 0 && i + len <= text.size();
    for (std::size_t k = 1; whole && k < len; ++k)
      whole = (std::uint8_t(text[i + k]) & 0xC0) == 0x80;
    if (whole && b == 0xC2 && std::uint8_t(text[i + 1]) < 0xA0) whole = false;
    if (whole) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

void SetMouseCallback(MouseCallback callback) { mouseCallback = callback; }
void DeliverMouse(const MouseReport& report) {
  if (mouseCallback) mouseCallback(report);
}

}  // namespace tui::screen

namespace tui {
std::string SystemDateText() {
  screen::LocalTime t = screen::Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}
}  // namespace tui
