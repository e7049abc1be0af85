// The event manager's joint to the menu bar: which keys and clicks the bar
// takes, and the mouse on the bar and its pull-down (press, drag, release).
#include "menustate.h"
#include "seams.h"

namespace tui::detail {

namespace {

constexpr int PULLDOWN_ZONE = 11;

// Screen column of a point given as an offset into a bar zone. Zone 0 is the
// whole row; zone k the title k with one cell either side.
int BarColumn(int zone, int dCol) {
  if (zone == 0) return 1 + dCol;
  if (zone >= 1 && zone <= MENU_BAR_MAX && Bar().titleCol[zone])
    return Bar().titleCol[zone] - 1 + dCol;
  return 0;
}

// What lies under a screen position: a title (item 0) or an item of the open
// pull-down; menu 0 when neither.
void TargetAt(int row, int col, int& menu, int& item) {
  menu = item = 0;
  BarState& bar = Bar();
  if (row == 1) {
    menu = BarTitleAt(col);
    return;
  }
  if (!bar.window) return;
  WindowInfo info = GetWindowInfo(bar.window);
  int i = row - info.top;
  if (i >= 1 && i <= ItemCount(bar.menu) && col >= info.left && col < info.left + info.width) {
    menu = bar.menu;
    item = i;
  }
}

}  // namespace

bool MenuBarEnabled() { return Bar().enabled; }

int PulldownMenuWindow() { return Bar().window; }

bool MenuBarTakesInput() {
  BarState& bar = Bar();
  if (!bar.enabled || Modal()) return false;
  int depth = StackDepth();
  if (depth == 0) return true;
  if (bar.window && WindowAtLevel(depth) == bar.window) return true;
  // Windows that leave row 1 free do not hide the bar.
  for (int level = 1; level <= depth; ++level) {
    int handle = WindowAtLevel(level);
    if (handle && handle != bar.window && GetWindowInfo(handle).top <= 1) return false;
  }
  return true;
}

// Keys go to the bar while a title is highlighted or its pull-down is open.
bool MenuBarPulledDown() { return Bar().enabled && Bar().mode != BarMode::Idle; }

void SendMenuBar(MenuBarCommand command) {
  int choice = 0;
  RunBarCommand(command, choice);
}

Response MenuBarKey(const KeyInfo& key) { return BarKey(key); }

Response MenuBarPress(int zone, int dRow, int dCol) {
  BarState& bar = Bar();
  if (!bar.enabled) return NotHandled();
  bar.pressOpenMenu = bar.mode == BarMode::Open ? bar.menu : 0;
  int menu = 0, item = 0;
  if (zone == PULLDOWN_ZONE && bar.window) {
    menu = bar.menu;
    item = dRow + 1;
  } else {
    menu = BarTitleAt(BarColumn(zone, dCol));
  }
  BarMouseMove(menu, item);
  // While the button is held the highlight follows the pointer over titles
  // and items.
  Delay(10);
  while (WaitButtonHeld()) {
    TargetAt(MouseQuery(1, 3), MouseQuery(1, 4), menu, item);
    BarMouseMove(menu, item);
  }
  return Handled();
}

Response MenuBarRelease(int zone, int dRow, int dCol) {
  BarState& bar = Bar();
  if (!bar.enabled) return NotHandled();
  if (zone == PULLDOWN_ZONE && bar.window) {
    int item = dRow + 1;
    if (BarSelectable(bar.menu, item)) {
      BarMouseMove(bar.menu, item);
      return BarChoose();
    }
    BarReset();
    return Handled();
  }
  int menu = zone >= 0 ? BarTitleAt(BarColumn(zone, dCol)) : 0;
  if (menu == 0) {
    BarReset();
    return Handled();
  }
  if (menu == bar.pressOpenMenu) {
    // A second click on the open menu's title closes it.
    BarReset();
    return Handled();
  }
  if (ItemCount(menu) == 0) {
    bar.menu = menu;
    bar.item = 0;
    return BarChoose();
  }
  BarMouseMove(menu, 0);  // its pull-down stays open for the keyboard or a click
  return Handled();
}

}  // namespace tui::detail
