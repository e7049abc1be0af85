// Module state shared by the menu modules (loadmenu, pull200, pop200,
// dispitem, pulevent, popevent). Not for the application.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menufile.h"
#include "seams.h"
#include "tui.h"

namespace tui::detail {

struct MenuTables {
  std::array<menufile::Menu, MENU_SLOTS + 1> menus;  // slot 0 unused
  int barCount = 0;
  menufile::Colours colours;
  std::uint16_t sectionItem = 0;  // the two-byte item of section 4
};
MenuTables& Menus();
// Forgets every menu, the bar's and the pop-up's state (for tests that start
// the toolkit afresh).
void ResetMenuState();
// LoadMenus on a file already read.
int LoadMenusFrom(res::ByteView file, int resourceNo, int menuNo);
// The event of a menu choice: 14 with the choice code, menu x 100 + item.
inline Response MenuChoice(int choice) {
  Event e;
  e.code = EV_MENU;
  e.command = choice;
  return EventOf(std::move(e));
}
const menufile::Item& MenuItemAt(int menu, int item);  // a blank item when out of range
int ItemCount(int menu);
int ItemWidth(int menu);  // clamped so that the menu window fits the screen

// How a menu window is painted.
struct ItemPaint {
  Attr text, highlight, hot, separator, pointer;
  int border, shadow;
};
ItemPaint PullDownPaint();
ItemPaint PopupPaint();

// Paints item `item` of `menu` on row `row` of the current window, a
// borderless menu window whose frame is drawn into its first and last columns.
void PaintMenuItem(int menu, int item, int row, const ItemPaint& paint, bool highlighted);
// Prints text with the first occurrence of its hot letter (any case) in hotAttr.
void PaintHotText(int row, int col, const std::string& text, char hot, Attr attr, Attr hotAttr);
// Draws the frame of a menu window of `rows` x `cols` into the current window.
void PaintMenuFrame(int rows, int cols, const ItemPaint& paint);
// Upper-cased hot letter of an item, 0 when none.
char HotLetterOf(int menu, int item);
// The next item after `from` in direction `step` (+1 or -1), wrapping over
// 1..count, for which `ok` holds; `from` itself when no other does, 0 when
// the menu has no items.
template <typename Ok>
int NextItem(int count, int from, int step, Ok ok) {
  if (count == 0) return 0;
  for (int n = 1; n <= count; ++n) {
    int i = ((from - 1 + step * n) % count + count) % count + 1;
    if (ok(i)) return i;
  }
  return from;
}

// Opens a borderless menu window (the frame is drawn into it) with the given
// default window flags in force, and returns its handle and creation serial.
int OpenMenuWindow(int row, int col, int rows, int cols, Attr attr, int shadow, int flags,
                   int& serial);
// Closes it if that window is still the one opened.
void CloseMenuWindow(int handle, int serial);

// Runs `paint` with `handle` as the current window, then restores the
// application's current window.
template <typename F>
void InWindow(int handle, F paint) {
  int previous = CurrentWindow();
  if (previous != handle) SelectWindow(handle);
  paint();
  if (previous != handle && previous != 0 && WindowOpen(previous)) SelectWindow(previous);
}

// A pop-up's items in a column or along a row.
enum class PopupKind { Vertical = 1, Horizontal = 2 };

// Pop-up engine internals used by popevent.
struct PopupState {
  int window = 0, serial = 0;
  int menu = 0;
  PopupKind kind = PopupKind::Vertical;
  int item = 0;
  bool autoChoose = false;
  int top = 0, left = 0;     // screen position of the window
  std::vector<int> columns;  // horizontal: window column of each item (index = item)
};
PopupState& Popup();
void PopupHighlight(int item);
Response PopupChoose();             // event 14 for the current item, handled if it cannot be chosen
bool PopupSelectable(int item);     // an item of the open pop-up that can be chosen
int PopupItemAt(int row, int col);  // item under a screen position, 0 when none
Response PopupKeyEngine(const KeyInfo& key);
void PopupForgotten();  // its window is gone: forget it and clear its zones

// The menu bar: idle, a title highlighted without its pull-down, or a
// pull-down open.
enum class BarMode { Idle = 1, Title = 2, Open = 3 };

// Menu-bar internals used by pulevent.
struct BarState {
  bool enabled = false;
  bool create = false;  // every item selectable
  BarMode mode = BarMode::Idle;
  int menu = 1, item = 0;
  int window = 0, serial = 0;
  int titleCol[MENU_BAR_MAX + 1] = {};  // screen column of each title
  bool hotShown = false;
  bool altUsed = false;  // a letter was taken while Alt was held
  bool chooseOnHot = false, stayOpen = false;
  int pressOpenMenu = 0;  // the menu whose pull-down was open when the button went down
};
BarState& Bar();
bool BarSelectable(int menu, int item);
void BarMouseMove(int menu, int item);  // the "mmove" target: menu 0 = none
Response BarChoose();
void BarReset();
int BarTitleAt(int col);  // title under a column of row 1, 0 when none
Response BarKey(const KeyInfo& key);
int RunBarCommand(MenuBarCommand command, int& choice);

// What a key means to a menu engine (the bar's pull-downs, the pop-ups).
enum class MenuKey { Left, Right, Up, Down, Help, OtherExtended, Choose, Back, Character };
inline MenuKey MenuKeyOf(const KeyInfo& key) {
  if (key.key.size() == 2 && key.key[0] == 0) {
    switch (key.last) {
      case scan::LEFT:
        return MenuKey::Left;
      case scan::RIGHT:
        return MenuKey::Right;
      case scan::UP:
        return MenuKey::Up;
      case scan::DOWN:
        return MenuKey::Down;
      case scan::F1:
        return MenuKey::Help;
      default:
        return MenuKey::OtherExtended;
    }
  }
  switch (std::uint8_t(key.key[0])) {
    case key::ENTER:
      return MenuKey::Choose;
    case key::ESC:
      return MenuKey::Back;
    default:
      return MenuKey::Character;
  }
}

}  // namespace tui::detail
