// The mouse layer: press and release counts with their positions per button,
// kept from the reports the screen layer hands to our callback, and the
// pointer, which the screen layer draws as an attribute cursor.
//
// Terminals report the pointer in cells, so there is no pixel conversion.
// Waiting for a button always goes through screen::WaitInput, which blocks
// until the terminal sends something; nothing here spins.
#include <algorithm>

#include "seams.h"
#include "wm_internal.h"

namespace tui {
namespace {

struct Button {
  int presses = 0, releases = 0;
  int pressRow = 0, pressCol = 0;
  int releaseRow = 0, releaseCol = 0;
  bool down = false;
  bool moved = false;  // moved while down since the last query 9
};

struct MouseState {
  bool present = false;
  int row = 1, col = 1;
  Button buttons[3];
  int hideCount = 0;  // the pointer shows at 1
  int top = 1, left = 1, bottom = screen::ROWS, right = screen::COLS;
};
MouseState ms;

int ButtonIndex(screen::MouseButton b) {
  switch (b) {
    case screen::MouseButton::Left:
      return 0;
    case screen::MouseButton::Right:
      return 1;
    case screen::MouseButton::Middle:
      return 2;
    default:
      return -1;
  }
}

void UpdatePointer() { screen::SetPointer(ms.row, ms.col, ms.present && ms.hideCount == 1); }

void OnMouse(const screen::MouseReport& report) {
  if (!ms.present) return;
  ms.row = std::clamp(report.row, ms.top, ms.bottom);
  ms.col = std::clamp(report.col, ms.left, ms.right);
  int i = ButtonIndex(report.button);
  switch (report.action) {
    case screen::MouseAction::Press:
      if (i < 0) break;
      ++ms.buttons[i].presses;
      ms.buttons[i].pressRow = ms.row;
      ms.buttons[i].pressCol = ms.col;
      ms.buttons[i].down = true;
      break;
    case screen::MouseAction::Release:
      // Some terminals do not say which button went up: release the left one
      // first, as that is the one being tracked.
      if (i < 0) {
        for (int k = 0; k < 3 && i < 0; ++k)
          if (ms.buttons[k].down) i = k;
        if (i < 0) break;
      }
      ++ms.buttons[i].releases;
      ms.buttons[i].releaseRow = ms.row;
      ms.buttons[i].releaseCol = ms.col;
      ms.buttons[i].down = false;
      break;
    case screen::MouseAction::Move:
      for (Button& b : ms.buttons)
        if (b.down) b.moved = true;
      break;
  }
  UpdatePointer();
}

}  // namespace

namespace detail {

void ResetMouse() {
  ms = MouseState{};
  ms.present = screen::MousePresent();
  screen::SetMouseCallback(OnMouse);
  UpdatePointer();
}

bool MouseActive() { return ms.present; }

bool TakeLeftPress(int& row, int& col) {
  Button& b = ms.buttons[0];
  if (!ms.present || b.presses == 0) return false;
  b.presses = 0;
  row = b.pressRow;
  col = b.pressCol;
  return true;
}

bool TakeRightPress() {
  Button& b = ms.buttons[1];
  if (!ms.present || b.presses == 0) return false;
  b.presses = 0;
  b.releases = 0;
  return true;
}

bool LeftReleasePending() {
  const Button& b = ms.buttons[0];
  return ms.present && (b.releases > 0 || b.down);
}

void WaitLeftRelease(int& row, int& col) {
  Button& b = ms.buttons[0];
  while (ms.present && b.releases == 0 && b.down) {
    // A key while the button is held ends the wait: the terminal may have
    // lost the release (a click outside its window).
    if (screen::WaitInput(50) && screen::KeyWaiting() && b.releases == 0) break;
  }
  if (b.releases > 0) {
    row = b.releaseRow;
    col = b.releaseCol;
  } else {
    row = ms.row;
    col = ms.col;
  }
  b.releases = 0;
  b.down = false;
}

bool WaitButtonHeld() {
  Button& b = ms.buttons[0];
  if (!ms.present || !b.down) return false;
  bool input = screen::WaitInput(50);
  if (!b.down) return false;
  return !(input && screen::KeyWaiting());
}

}  // namespace detail

int MouseInit(int& buttons) {
  detail::ResetMouse();
  buttons = ms.present ? 3 : 0;
  if (ms.present) ms.hideCount = 1;
  UpdatePointer();
  return ms.present ? 1 : 0;
}

void MouseShutdown() {
  ms.hideCount = 0;
  UpdatePointer();
  ms = MouseState{};
}

void HideMouse() {
  --ms.hideCount;
  UpdatePointer();
}

void ShowMouse() {
  if (ms.hideCount < 1) ++ms.hideCount;
  UpdatePointer();
}

int MouseQuery(int button, int what) {
  if (!ms.present) return 0;
  int i = button == 1 ? 0 : button == 2 ? 1 : button == 4 ? 2 : -1;
  if (i < 0) return -1;
  Button& b = ms.buttons[i];
  switch (what) {
    case 0:
      return b.presses;
    case 1: {
      int n = b.presses;
      b.presses = 0;
      return n;
    }
    case 2:
      return b.down ? 1 : 0;
    case 3:
      return ms.row;
    case 4:
      return ms.col;
    case 5:
      return b.pressRow;
    case 6:
      return b.pressCol;
    case 7:
      return b.releaseRow;
    case 8:
      return b.releaseCol;
    case 9: {
      bool r = b.down && b.moved;
      b.moved = false;
      return r ? 1 : 0;
    }
    default:
      return -1;
  }
}

void SetMouseLimits(int top, int left, int bottom, int right) {
  ms.top = std::clamp(top, 1, screen::ROWS);
  ms.left = std::clamp(left, 1, screen::COLS);
  ms.bottom = std::clamp(bottom, ms.top, screen::ROWS);
  ms.right = std::clamp(right, ms.left, screen::COLS);
  ms.row = std::clamp(ms.row, ms.top, ms.bottom);
  ms.col = std::clamp(ms.col, ms.left, ms.right);
  UpdatePointer();
}

}  // namespace tui
