// The menu-bar engine: the bar on row 1, its pull-downs, and the keys that
// move through them.
//
// Modes: 1 idle (bar drawn, nothing highlighted), 2 a title highlighted
// without its pull-down (keyboard mode, after tapping Alt or Esc from a
// pull-down), 3 a pull-down open. A choice is event 14 with the code
// menu x 100 + item kept for GetEvent(Q_CHOICE).
#include <cctype>

#include "menustate.h"
#include "screen.h"
#include "seams.h"

namespace tui {
namespace detail {

namespace {

// The one state of the bar, which other files reach through Bar(). A window of 0 means no
// pull-down window is open, and a titleCol of 0 means that title is not on the row.
BarState bar;

constexpr int PULLDOWN_ZONE = 11;
constexpr int PULLDOWN_ROW = 2;

const menufile::Colours& Colours() { return Menus().colours; }
// Capped because titleCol is only kept for titles 1 to MENU_BAR_MAX.
int TitleCount() { return std::min(Menus().barCount, MENU_BAR_MAX); }

// Gives 0 when the menu is empty or nothing in it can be selected; OpenPulldown then opens it with
// no item highlighted.
int FirstSelectable(int menu) {
  for (int i = 1; i <= ItemCount(menu); ++i)
    if (BarSelectable(menu, i)) return i;
  return 0;
}

int NextSelectable(int menu, int from, int step) {
  return NextItem(ItemCount(menu), from, step, [menu](int i) { return BarSelectable(menu, i); });
}

// Repaints row 1 from the mode, menu and hotShown, and rebuilds titleCol and the title zones on
// the way, so those fields must be set before the call. Titles "File" and "Edit" start at columns
// 3 and 9, with zones 2 to 7 and 8 to 13: they touch but do not overlap.
void DrawBar() {
  const menufile::Colours& c = Colours();
  FillScreen(1, 1, 1, screen::COLS, Attr(c.BarAttr), ' ');
  // The zone of an open pull-down is spared, or a redraw of the bar would leave its items deaf to
  // the mouse.
  for (int z = 0; z <= 19; ++z)
    if (z != PULLDOWN_ZONE || bar.window == 0) ClearZone(Zones::Menu, z);
  SetZone(Zones::Menu, 0, 1, 1, 1, screen::COLS);
  bool showHot = bar.hotShown || bar.mode != BarMode::Idle;
  int col = 3;
  // Titles that no longer fit on the row must not keep an old column, since BarTitleAt and
  // TitleLetter skip a title by its 0.
  for (int k = 1; k <= MENU_BAR_MAX; ++k) bar.titleCol[k] = 0;
  for (int k = 1; k <= TitleCount() && col <= screen::COLS; ++k) {
    const menufile::Item& title = MenuItemAt(k, 0);
    std::string text = title.Text.substr(0, std::size_t(screen::COLS - col + 1));
    bar.titleCol[k] = col;
    bool lit = bar.mode != BarMode::Idle && k == bar.menu;
    if (lit) {
      // The blank after the title is dropped when the text already reaches the last column.
      std::string zone = " " + text + (col + int(text.size()) <= screen::COLS ? " " : "");
      PrintScreen(1, col - 1, Attr(c.TitleHighlightAttr), zone);
    } else {
      PrintScreen(1, col, Attr(c.BarAttr), text);
      if (showHot) {
        std::size_t at = std::string::npos;
        for (std::size_t i = 0; i < text.size() && at == std::string::npos; ++i)
          if (char(std::toupper(static_cast<unsigned char>(text[i]))) == HotLetterOf(k, 0)) at = i;
        if (at != std::string::npos)
          PrintScreen(1, col + int(at), Attr(c.TitleHotAttr), text.substr(at, 1));
      }
    }
    SetZone(Zones::Menu, k, 1, col - 1, 1, std::min(col + int(text.size()), screen::COLS));
    col += int(text.size()) + 2;
  }
}

// Leaves mode, menu and item alone; the caller sets them and redraws the bar.
void ClosePulldown() {
  ClearZone(Zones::Menu, PULLDOWN_ZONE);
  int handle = bar.window;
  bar.window = 0;
  CloseMenuWindow(handle, bar.serial);
}

void PaintPulldownItem(int item, bool highlighted) {
  if (!bar.window || item < 1 || item > ItemCount(bar.menu)) return;
  // Row 1 of the window is the frame, so item i is painted on row i + 1. Item 0, meaning no
  // highlight, was turned away above.
  InWindow(bar.window,
           [&] { PaintMenuItem(bar.menu, item, item + 1, PullDownPaint(), highlighted); });
}

// Repaints just the old and the new item. The early return keeps a drag within one item from
// painting it again and again.
void MoveItem(int item) {
  if (item == bar.item) return;
  PaintPulldownItem(bar.item, false);
  bar.item = item;
  PaintPulldownItem(item, true);
  SetCurrentHelpTopic(MenuItemAt(bar.menu, item).HelpTopic);
}

// Highlights title `menu` and opens its pull-down on `item` (mode 3). A menu
// without items has no window; Enter then chooses it.
void OpenPulldown(int menu, int item) {
  ClosePulldown();
  bar.menu = menu;
  bar.mode = BarMode::Open;
  bar.item = item;
  // Must come after mode and menu are set, which light the title, and before the window opens,
  // whose left edge is taken from titleCol.
  DrawBar();
  int count = ItemCount(menu);
  if (count == 0) {
    SetCurrentHelpTopic(MenuItemAt(menu, 0).HelpTopic);
    return;
  }
  ItemPaint paint = PullDownPaint();
  // Two more rows for the frame: 5 items need 7 rows.
  int rows = count + 2, cols = ItemWidth(menu) + 4;
  int previous = CurrentWindow();
  bar.window = OpenMenuWindow(PULLDOWN_ROW, std::max(1, bar.titleCol[menu] - 1), rows, cols,
                              paint.text, paint.shadow, WF_NOFRAME | WF_NOTNEXT, bar.serial);
  // The mode stays Open without a window here, which is why the key handling tests bar.window as
  // well as the mode.
  if (!bar.window) return;
  InWindow(bar.window, [&] {
    PaintMenuFrame(rows, cols, paint);
    for (int i = 1; i <= count; ++i) PaintMenuItem(menu, i, i + 1, paint, i == item);
  });
  // Hands the current window back to the program, so that its output does not go to the pull-down.
  if (previous && previous != bar.window && WindowOpen(previous)) SelectWindow(previous);
  WindowInfo info = GetWindowInfo(bar.window);
  // Covers the item rows without the frame, so that row offset 0 in the zone is item 1. With the
  // window's top at row 2 and 5 items, it spans rows 3 to 7.
  SetZone(Zones::Menu, PULLDOWN_ZONE, info.top + 1, info.left, info.top + count,
          info.left + info.width - 1);
  SetCurrentHelpTopic(MenuItemAt(menu, item ? item : 0).HelpTopic);
}

// Title `menu` highlighted, no pull-down (mode 2).
void HighlightTitle(int menu) {
  ClosePulldown();
  bar.menu = menu;
  bar.item = 0;
  bar.mode = BarMode::Title;
  DrawBar();
  SetCurrentHelpTopic(MenuItemAt(menu, 0).HelpTopic);
}

// Alt+letter, or a letter in keyboard mode: the title with that hot letter.
Response TitleLetter(char letter) {
  char up = char(std::toupper(static_cast<unsigned char>(letter)));
  for (int k = 1; k <= TitleCount(); ++k) {
    if (bar.titleCol[k] == 0 || HotLetterOf(k, 0) != up) continue;
    if (ItemCount(k) == 0) {
      // Like a click on its title: a menu without items is chosen at once.
      bar.menu = k;
      bar.item = 0;
      return BarChoose();
    }
    OpenPulldown(k, FirstSelectable(k));
    return Handled();
  }
  return NotHandled();  // no title has it
}

// The first selectable item with the letter wins. A letter that matches none still counts as
// handled, so typing does not pass through an open pull-down.
Response ItemLetter(char letter) {
  char up = char(std::toupper(static_cast<unsigned char>(letter)));
  for (int i = 1; i <= ItemCount(bar.menu); ++i) {
    if (!BarSelectable(bar.menu, i) || HotLetterOf(bar.menu, i) != up) continue;
    MoveItem(i);
    if (bar.chooseOnHot) return BarChoose();
    return Handled();
  }
  return Handled();
}

// Keeps the mode: from an open pull-down the next one opens, from a highlighted title only the
// highlight moves.
void GoToTitle(int menu) {
  if (bar.mode == BarMode::Open)
    OpenPulldown(menu, FirstSelectable(menu));
  else
    HighlightTitle(menu);
}

}  // namespace

BarState& Bar() { return bar; }

// In create mode the kind of an item no longer matters, only that it exists.
bool BarSelectable(int menu, int item) {
  if (item < 1 || item > ItemCount(menu)) return false;
  return bar.create || menufile::Selectable(MenuItemAt(menu, item).Kind);
}

// Counts one cell either side as part of the title, as its zone does: "File" at column 3 answers
// for columns 2 to 7.
int BarTitleAt(int col) {
  for (int k = 1; k <= TitleCount(); ++k) {
    int start = bar.titleCol[k];
    if (start == 0) continue;
    int len = int(MenuItemAt(k, 0).Text.size());
    if (col >= start - 1 && col <= start + len) return k;
  }
  return 0;
}

void BarReset() {
  ClosePulldown();
  bar.mode = BarMode::Idle;
  bar.item = 0;
  bar.hotShown = false;
  bar.create = false;
  DrawBar();
}

Response BarChoose() {
  // Taken before BarReset, which clears bar.item. Menu 2, item 3 gives 203; a menu without items
  // gives 200.
  const int choice = bar.menu * 100 + bar.item;
  if (!bar.stayOpen) BarReset();
  return MenuChoice(choice);
}

// Item 0 stands for the title itself. A title whose menu is already open is not opened again, so
// its item highlight is kept; an item counts only in the open pull-down.
void BarMouseMove(int menu, int item) {
  if (menu < 1 || menu > TitleCount()) return;
  if (item == 0) {
    if (bar.mode != BarMode::Open || menu != bar.menu) OpenPulldown(menu, FirstSelectable(menu));
  } else if (menu == bar.menu && bar.window && BarSelectable(menu, item)) {
    MoveItem(item);
  }
}

Response BarKey(const KeyInfo& key) {
  if (!bar.enabled || TitleCount() == 0) return NotHandled();
  // Tested before the idle check, so that Alt with a letter works in each mode. altUsed is set
  // even if no title has the letter, and the release of Alt is then not taken for a tap.
  if ((key.shift & screen::SHIFT_ALT) && key.altLetter) {
    bar.altUsed = true;
    return TitleLetter(key.altLetter);
  }
  if (bar.mode == BarMode::Idle || key.key.empty()) return NotHandled();
  int count = TitleCount();
  switch (MenuKeyOf(key)) {
    case MenuKey::Left:
      GoToTitle(bar.menu <= 1 ? count : bar.menu - 1);
      return Handled();
    case MenuKey::Right:
      // Wraps around: with 4 titles, 4 goes to 1 and 2 goes to 3.
      GoToTitle(bar.menu % count + 1);
      return Handled();
    case MenuKey::Down:
      if (bar.mode == BarMode::Title)
        OpenPulldown(bar.menu, FirstSelectable(bar.menu));
      else if (bar.window)
        MoveItem(NextSelectable(bar.menu, bar.item, 1));
      return Handled();
    case MenuKey::Up:
      if (bar.mode == BarMode::Open && bar.window) MoveItem(NextSelectable(bar.menu, bar.item, -1));
      return Handled();
    case MenuKey::Help:  // help on the highlighted item
      return EventOf(EV_F1);
    case MenuKey::OtherExtended:
      return Handled();
    case MenuKey::Choose:
      if (bar.mode == BarMode::Open) {
        if (ItemCount(bar.menu) == 0) return BarChoose();
        if (bar.window && BarSelectable(bar.menu, bar.item)) return BarChoose();
        return Handled();
      }
      if (ItemCount(bar.menu) == 0) return BarChoose();
      OpenPulldown(bar.menu, FirstSelectable(bar.menu));
      return Handled();
    case MenuKey::Back:
      if (bar.mode == BarMode::Open)
        HighlightTitle(bar.menu);
      else
        BarReset();
      return Handled();
    case MenuKey::Character: {
      char c = key.key[0];
      if (!std::isalnum(static_cast<unsigned char>(c))) return Handled();
      if (bar.mode == BarMode::Title) {
        Response r = TitleLetter(c);
        // In keyboard mode a letter no title has is swallowed, not passed on as it is with Alt.
        return r.is == Response::Is::NotHandled ? Handled() : r;
      }
      return ItemLetter(c);
    }
  }
  return Handled();
}

// Returns 0 on each path; choice is read by Move alone and is not changed.
int RunBarCommand(MenuBarCommand command, int& choice) {
  if (command == MenuBarCommand::Reset) {
    BarReset();
    return 0;
  }
  if (command == MenuBarCommand::Create) {
    BarReset();
    // Must follow BarReset, which would clear it.
    bar.create = true;
    return 0;
  }
  if (!bar.enabled || TitleCount() == 0) return 0;
  if (command == MenuBarCommand::AltPressed) {
    // A new hold of Alt: a choice made with the last one ended its pass
    // without an Alt-released.
    bar.altUsed = false;
    if (bar.mode == BarMode::Idle && !bar.hotShown) {
      bar.hotShown = true;
      DrawBar();
    }
    return 0;
  }
  if (command == MenuBarCommand::AltReleased) {
    if (bar.altUsed) {
      // Alt was held for a letter, not tapped.
      bar.altUsed = false;
      if (bar.mode == BarMode::Idle && bar.hotShown) BarReset();
      return 0;
    }
    // A tap of Alt goes from idle to the first title, from a highlighted title back to idle, and
    // from an open pull-down to its title.
    if (bar.mode == BarMode::Idle)
      HighlightTitle(1);
    else if (bar.mode == BarMode::Title)
      BarReset();
    else
      HighlightTitle(bar.menu);
    return 0;
  }
  if (command == MenuBarCommand::Move) {
    int menu = choice / 100, item = choice % 100;
    if (menu < 1 || menu > TitleCount()) return 0;
    // A choice of 204 opens menu 2 on item 4, or on its first selectable item when 4 cannot be
    // selected.
    OpenPulldown(menu, BarSelectable(menu, item) ? item : FirstSelectable(menu));
    return 0;
  }
  return 0;
}

}  // namespace detail

int MenuBarEngine(MenuBarCommand command, int& choice) {
  return detail::RunBarCommand(command, choice);
}

void EnableMenuBar() {
  detail::bar.enabled = true;
  detail::BarReset();
}

void DisableMenuBar() {
  // The reset closes the pull-down and redraws the bar as idle, so the row stays visible after
  // input is turned off.
  detail::BarReset();
  detail::bar.enabled = false;
}

// Any value but 0 turns an option on. The first makes ItemLetter choose at once instead of only
// moving the highlight; the second makes BarChoose skip its reset.
void SetMenuOptions(int chooseOnHotLetter, int stayOpen) {
  detail::bar.chooseOnHot = chooseOnHotLetter != 0;
  detail::bar.stayOpen = stayOpen != 0;
}

}  // namespace tui
