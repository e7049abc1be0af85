// Loading menus and the menu colours from the resource file, and the tables
// they are kept in.
#include <algorithm>

#include "menustate.h"
#include "resfile.h"

namespace tui {
namespace detail {
namespace {
MenuTables tables;
int helpTopic = 0;
// MenuItemAt returns this by reference for an item number beyond the menu's count, so it has to
// outlive every caller.
const menufile::Item blankItem{};
}  // namespace

MenuTables& Menus() { return tables; }

void ResetMenuState() {
  tables = MenuTables{};
  Bar() = BarState{};
  Popup() = PopupState{};
  helpTopic = 0;
}

// Items[0] is the title and is not counted, so a menu that was never loaded gives 0, as does a
// slot number out of range.
int ItemCount(int menu) {
  if (menu < 1 || menu > MENU_SLOTS) return 0;
  return int(tables.menus[menu].Items.size()) - 1;
}

// DecodeMenu stores the file's signed width as it comes, so the limit is applied on reading: 90
// gives 76 and -5 gives 0.
int ItemWidth(int menu) {
  if (menu < 1 || menu > MENU_SLOTS) return 0;
  // The menu window is width + 4 columns and must fit the 80 columns.
  return std::clamp(tables.menus[menu].Width, 0, 76);
}

const menufile::Item& MenuItemAt(int menu, int item) {
  if (item < 0 || item > ItemCount(menu)) return blankItem;
  return tables.menus[menu].Items[item];
}

}  // namespace detail

int CurrentHelpTopic() { return detail::helpTopic; }
void SetCurrentHelpTopic(int topic) { detail::helpTopic = topic; }

namespace {

using detail::tables;

// Success passes through here too, so a 0 replaces an error left by an earlier call.
int Finish(int code) {
  SetToolkitError(code);
  return code;
}

}  // namespace

// Whatever the reason a read fails, the caller gets ERR_FILE_NOT_FOUND.
int LoadMenus(const std::string& fileName, int resourceNo, int menuNo) {
  res::Bytes file;
  if (res::ReadWholeFile(fileName, file) != 0) return Finish(res::ERR_FILE_NOT_FOUND);
  return detail::LoadMenusFrom(file, resourceNo, menuNo);
}

int detail::LoadMenusFrom(res::ByteView file, int resourceNo, int menuNo) {
  // menuNo selects what is loaded: 1 and up a single menu into that slot, 0 a whole bar, -1 the
  // colours, -2 the section item. The upper bound also protects the index into tables.menus.
  if (menuNo < -2 || menuNo > MENU_SLOTS) return Finish(res::ERR_RESOURCE_ABSENT);

  int section = menuNo == 0    ? res::SECTION_MENU_BARS
                : menuNo > 0   ? res::SECTION_MENUS
                : menuNo == -1 ? res::SECTION_COLOURS
                               : res::SECTION_ITEM;
  std::size_t body = 0;
  if (res::SeekResource(file, section, resourceNo, body) != 0)
    return Finish(res::ERR_RESOURCE_ABSENT);
  res::ByteReader reader(file, body);

  if (menuNo == -1) {
    return Finish(menufile::DecodeColours(reader, tables.colours) ? 0 : res::ERR_RESOURCE_ABSENT);
  }
  if (menuNo == -2) {
    std::uint16_t item = reader.Word();
    // Tested before the store, so a short resource leaves the previous sectionItem in place.
    if (reader.failed) return Finish(res::ERR_RESOURCE_ABSENT);
    tables.sectionItem = item;
    return Finish(0);
  }
  if (menuNo > 0) {
    // DecodeMenu empties the slot first, so a failed load does not bring back the menu that was
    // there before.
    bool ok = menufile::DecodeMenu(reader, tables.menus[menuNo], MENU_MAX_ITEMS);
    return Finish(ok ? 0 : res::ERR_RESOURCE_ABSENT);
  }

  // A menu bar: its menus go to slots 1..N; the bar has room for ten titles.
  int count = reader.SignedWord();
  if (reader.failed || count < 0) return Finish(res::ERR_RESOURCE_ABSENT);
  count = std::min(count, MENU_BAR_MAX);
  // All slots of the new bar are cleared before any is read. If menu 3 of 5 is damaged, barCount
  // becomes 3 and slots 4 and 5 are empty instead of holding menus from an earlier load. Slots
  // above the count keep their contents.
  for (int m = 1; m <= count; ++m) tables.menus[m] = menufile::Menu{};
  for (int m = 1; m <= count; ++m) {
    if (!menufile::DecodeMenu(reader, tables.menus[m], MENU_MAX_ITEMS)) {
      // What follows a damaged menu cannot be found: the bar ends with it.
      tables.barCount = m;
      return Finish(res::ERR_RESOURCE_ABSENT);
    }
  }
  tables.barCount = count;
  return Finish(0);
}

int LoadMenuColours(const std::string& fileName, int resourceNo) {
  return LoadMenus(fileName, resourceNo, -1);
}

int MenuBarCount() { return tables.barCount; }
int MenuItemCount(int menu) { return detail::ItemCount(menu); }
int MenuItemWidth(int menu) { return detail::ItemWidth(menu); }

MenuEntry GetMenuEntry(int menu, int item) {
  const menufile::Item& it = detail::MenuItemAt(menu, item);
  return MenuEntry{it.Kind, it.HelpTopic, char(it.HotLetter), it.Text};
}

// Item 0, the title, can't be chosen. ItemCount is 0 for a slot out of range, so the range test
// fails there and MenuItemAt is not called.
bool MenuItemSelectable(int menu, int item) {
  return item >= 1 && item <= detail::ItemCount(menu) &&
         menufile::Selectable(detail::MenuItemAt(menu, item).Kind);
}

}  // namespace tui
