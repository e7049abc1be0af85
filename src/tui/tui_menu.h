// Toolkit operations, menu group (included by tui.h): the menu bar on row 1
// with its pull-downs, pop-up menus, and their loading from the resource file.
// A choice reaches the application as EV_MENU; GetEvent(Q_CHOICE) then gives the
// choice code, menu x 100 + item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Menu slots 1..15, each with a title (item 0) and up to 20 items.
constexpr int MENU_SLOTS = 15;
constexpr int MENU_MAX_ITEMS = 20;
// Titles that fit the bar's zones.
constexpr int MENU_BAR_MAX = 10;

// menuNo 0: the menu-bar resource `resourceNo` into slots 1..N (sets the bar's
// menu count); menuNo 1..15: a single-menu resource into that slot; -1: the
// colour block; -2: the two-byte item of section 4. Leaves the toolkit error
// code (0, 53 file not found, 63 resource absent or unreadable) and returns it.
// A damaged resource loads what can be read; the worst case is a menu without
// items.
int LoadMenus(const std::string& fileName, int resourceNo, int menuNo);
int LoadMenuColours(const std::string& fileName, int resourceNo);

// Enables the bar and draws it idle; DisableMenuBar draws it idle and makes it
// ignore input (it stays on screen).
void EnableMenuBar();
void DisableMenuBar();
// chooseOnHotLetter: a hot letter in an open pull-down chooses at once.
// stayOpen: the pull-down stays open after a choice. Both start off.
void SetMenuOptions(int chooseOnHotLetter, int stayOpen);

// The menu-bar engine's commands.
enum class MenuBarCommand {
  Reset,        // the idle bar
  Create,       // like Reset, and every item selectable until the next Reset
  AltPressed,   // the title hot letters show
  AltReleased,  // a lone Alt tap: the keyboard mode
  Move,         // go to the menu and item of `choice`
};

// Runs one command on the menu bar. Returns an event (14 chosen) or 0.
int MenuBarEngine(MenuBarCommand command, int& choice);

// Pop-up menus, opened by a command in its own loop. A vertical list of
// (count + 2) rows by (width + 4) columns, or a one-row bar of the items; row
// or column 0 centres. autoChoose: a hot letter chooses at once.
void OpenPopupMenu(int menuNo, int row, int col, int ignored, int autoChoose, int windowFlags);
void OpenPopupBar(int menuNo, int row, int col, int autoChoose, int windowFlags);
void ClosePopupMenu();
// The pop-up engine: Reset or Create highlights its first item, Move
// highlights `item`; the Alt commands do nothing. Returns 0.
int PopupEngine(MenuBarCommand command, int& item);

// ---- what is loaded ----
struct MenuEntry {
  std::uint8_t Kind = 0;  // 0x81 item, 0x82 checked, 0x80 inactive, '}' line, '~' shaded
  int HelpTopic = 0;
  char HotLetter = 0;
  std::string Text;
};
int MenuBarCount();
int MenuItemCount(int menu);
int MenuItemWidth(int menu);
MenuEntry GetMenuEntry(int menu, int item);  // item 0 = title; empty when out of range
bool MenuItemSelectable(int menu, int item);

}  // namespace tui
