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
