// Pop-up menus: a vertical list or a one-row bar of items that a command opens
// in its own loop. Keys move the highlight, Enter or a click chooses (event 14,
// code menu x 100 + item), Esc is event 16 for the command to close it.
#include <cctype>

#include "menustate.h"
#include "screen.h"
#include "seams.h"

namespace tui {
namespace detail {

namespace {

// Keeps one pop-up at a time in this shared state, where a zero window means none is open. Opening
// measures the menu, creates and paints its window, registers mouse zones and highlights the first
// selectable item. Keys, mouse lookups and commands then act on that state, and every highlight
// change goes through one function that repaints the old and new items. Choosing only records the
// code and returns an event; the window stays until it is closed.
PopupState popup;

constexpr int LIST_ZONE = 33;
constexpr int FIRST_ITEM_ZONE = 21, LAST_ITEM_ZONE = 32;

int FirstSelectable() {
  for (int i = 1; i <= ItemCount(popup.menu); ++i)
    if (PopupSelectable(i)) return i;
  return 0;
}

int NextSelectable(int from, int step) {
  return NextItem(ItemCount(popup.menu), from, step, PopupSelectable);
}

// One loop covers both kinds because the list zone number directly follows the last item zone.
void ClearPopupZones() {
  for (int z = FIRST_ITEM_ZONE; z <= LIST_ZONE; ++z) ClearZone(Zones::Menu, z);
}

void PaintItem(int item, bool highlighted) {
  if (!popup.window || item < 1 || item > ItemCount(popup.menu)) return;
  ItemPaint paint = PopupPaint();
  InWindow(popup.window, [&] {
    if (popup.kind == PopupKind::Vertical) {
      PaintMenuItem(popup.menu, item, item + 1, paint, highlighted);
    } else {
      const menufile::Item& it = MenuItemAt(popup.menu, item);
      Attr attr = highlighted ? paint.highlight : paint.text;
      PaintHotText(2, popup.columns[item], it.Text, char(it.HotLetter), attr,
                   highlighted ? paint.highlight : paint.hot);
    }
  });
}

void Open(int menuNo, int row, int col, int autoChoose, int windowFlags, PopupKind kind) {
  ClosePopupMenu();
  int count = ItemCount(menuNo);
  if (menuNo < 1 || menuNo > MENU_SLOTS || count == 0) return;
  ItemPaint paint = PopupPaint();
  popup.menu = menuNo;
  popup.kind = kind;
  popup.autoChoose = autoChoose != 0;
  int rows, cols;
  if (kind == PopupKind::Vertical) {
    rows = count + 2;
    cols = ItemWidth(menuNo) + 4;
  } else {
    // Items side by side, two blanks apart, one blank inside each side of the frame.
    popup.columns.assign(std::size_t(count + 1), 0);
    int at = 3;
    for (int i = 1; i <= count; ++i) {
      popup.columns[i] = at;
      at += int(MenuItemAt(menuNo, i).Text.size()) + 2;
    }
    rows = 3;
    cols = std::min(at - 1, screen::COLS);
  }
  popup.window =
      OpenMenuWindow(row, col, rows, cols, paint.text, paint.shadow, windowFlags, popup.serial);
  if (!popup.window) {
    popup = PopupState{};
    return;
  }
  WindowInfo info = GetWindowInfo(popup.window);
  popup.top = info.top;
  popup.left = info.left;
  InWindow(popup.window, [&] {
    PaintMenuFrame(rows, cols, paint);
    if (kind == PopupKind::Vertical) {
      for (int i = 1; i <= count; ++i) PaintMenuItem(menuNo, i, i + 1, paint, false);
    }
  });
  if (kind == PopupKind::Vertical) {
    SetZone(Zones::Menu, LIST_ZONE, info.top + 1, info.left + 1, info.top + count,
            info.left + cols - 2);
  } else {
    for (int i = 1; i <= count; ++i) {
      PaintItem(i, false);
      int zone = FIRST_ITEM_ZONE + i - 1;
      int len = int(MenuItemAt(menuNo, i).Text.size());
      if (zone <= LAST_ITEM_ZONE && len > 0)
        SetZone(Zones::Menu, zone, info.top + 1, info.left + popup.columns[i] - 1, info.top + 1,
                info.left + popup.columns[i] + len - 2);
    }
  }
  popup.item = 0;
  PopupHighlight(FirstSelectable());
}

}  // namespace

PopupState& Popup() { return popup; }

bool PopupSelectable(int item) {
  return item >= 1 && item <= ItemCount(popup.menu) &&
         menufile::Selectable(MenuItemAt(popup.menu, item).Kind);
}

// Does not test whether the item is selectable; the callers here filter first. Help follows the
// highlight.
void PopupHighlight(int item) {
  if (item < 1 || item == popup.item) return;
  PaintItem(popup.item, false);
  popup.item = item;
  PaintItem(item, true);
  SetCurrentHelpTopic(MenuItemAt(popup.menu, item).HelpTopic);
}

Response PopupChoose() {
  if (!popup.window || !PopupSelectable(popup.item)) return Handled();
  return MenuChoice(popup.menu * 100 + popup.item);
}

int PopupItemAt(int row, int col) {
  if (!popup.window) return 0;
  if (popup.kind == PopupKind::Vertical) {
    int item = row - popup.top;
    int width = ItemWidth(popup.menu) + 2;
    if (item >= 1 && item <= ItemCount(popup.menu) && col > popup.left && col <= popup.left + width)
      return item;
    return 0;
  }
  if (row != popup.top + 1) return 0;
  for (int i = 1; i <= ItemCount(popup.menu); ++i) {
    int start = popup.left + popup.columns[i] - 1;
    int len = int(MenuItemAt(popup.menu, i).Text.size());
    if (col >= start && col < start + len) return i;
  }
  return 0;
}

Response PopupKeyEngine(const KeyInfo& key) {
  if (!popup.window || key.key.empty()) return NotHandled();
  switch (MenuKeyOf(key)) {
    case MenuKey::Left:
    case MenuKey::Up:
      PopupHighlight(NextSelectable(popup.item, -1));
      return Handled();
    case MenuKey::Right:
    case MenuKey::Down:
      PopupHighlight(NextSelectable(popup.item, 1));
      return Handled();
    case MenuKey::Help:
      return EventOf(EV_F1);
    case MenuKey::OtherExtended:
      return Handled();
    case MenuKey::Back:
      return EventOf(EV_ESC);
    case MenuKey::Choose:
      return PopupChoose();
    case MenuKey::Character:
      break;
  }
  char up = char(std::toupper(static_cast<unsigned char>(key.key[0])));
  for (int i = 1; i <= ItemCount(popup.menu); ++i) {
    if (!PopupSelectable(i) || HotLetterOf(popup.menu, i) != up) continue;
    PopupHighlight(i);
    return popup.autoChoose ? PopupChoose() : Handled();
  }
  return Handled();
}

void PopupForgotten() {
  ClearPopupZones();
  popup = PopupState{};
}

}  // namespace detail

void OpenPopupMenu(int menuNo, int row, int col, int, int autoChoose, int windowFlags) {
  detail::Open(menuNo, row, col, autoChoose, windowFlags, detail::PopupKind::Vertical);
}

void OpenPopupBar(int menuNo, int row, int col, int autoChoose, int windowFlags) {
  detail::Open(menuNo, row, col, autoChoose, windowFlags, detail::PopupKind::Horizontal);
}

void ClosePopupMenu() {
  // Saved first, because forgetting the pop-up zeroes both; the serial keeps a later window with
  // the same handle from being closed.
  int handle = detail::popup.window, serial = detail::popup.serial;
  detail::PopupForgotten();
  detail::CloseMenuWindow(handle, serial);
}

int PopupEngine(MenuBarCommand command, int& item) {
  if (!detail::popup.window) return 0;
  if (command == MenuBarCommand::Reset || command == MenuBarCommand::Create) {
    detail::PopupHighlight(detail::FirstSelectable());
  } else if (command == MenuBarCommand::Move && detail::PopupSelectable(item)) {
    detail::PopupHighlight(item);
  }
  return 0;
}

}  // namespace tui
