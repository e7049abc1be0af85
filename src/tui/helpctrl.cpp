// Paging a help window: keys, scroll bars and the "< Ok >" button, with a hint
// of the paging keys that still lead somewhere.
#include <algorithm>
#include <string>

#include "seams.h"
#include "tui.h"

namespace tui {
namespace {

constexpr int OK_ZONE = 1;  // zone of the toolkit's list table (events 21/23)
constexpr std::string_view OK_BUTTON = "< Ok >";
constexpr char UP_ARROW = 24, DOWN_ARROW = 25;
constexpr std::uint8_t RULE = 0xC4;
constexpr int WHEEL_LINES = 3;  // lines a notch of the mouse wheel scrolls

struct Geometry {
  int handle;
  WindowInfo w;
  bool framed, buttons;
  int clientRows, clientCols;  // as displayed
  int lastRow, lastCol;        // largest scroll row and column
  int page;                    // rows moved by PgUp / PgDn
};

Geometry Measure(int handle) {
  Geometry g{handle, GetWindowInfo(handle), false, false, 0, 0, 1, 1, 1};
  g.framed = !(g.w.flags & WF_NOFRAME);
  g.buttons = (g.w.flags & WF_BUTTONAREA) != 0;
  const int frame = g.framed ? 2 : 0;
  g.clientRows = g.w.height - frame;
  g.clientCols = g.w.width - frame;
  g.lastRow = std::max(1, g.w.virtualRows - g.w.height + 1);
  g.lastCol = std::max(1, g.w.virtualCols - g.w.width + 1);
  g.page = std::max(1, g.clientRows - (g.buttons ? 2 : 0));
  return g;
}

// The rule, "< Ok >" and the paging hint, drawn on the screen over the button
// area (which the window manager keeps blank), with the button's mouse zone.
void DrawButtonArea(const Geometry& g) {
  if (!g.buttons || g.clientRows < 2 || g.clientCols < int(OK_BUTTON.size())) return;
  const int inset = g.framed ? 1 : 0;
  const int left = g.w.left + inset;
  const int ruleRow = g.w.top + inset + g.clientRows - 2;
  const int buttonRow = ruleRow + 1;
  const Attr attr = g.w.textAttr;
  PrintScreen(ruleRow, left, attr, std::string(g.clientCols, char(RULE)));
  PrintScreen(buttonRow, left, attr, std::string(g.clientCols, ' '));

  std::string hint;
  if (g.lastRow > 1) {
    if (g.w.scrollRow <= 1)
      hint = std::string(9, ' ') + DOWN_ARROW + ", PgDn";
    else if (g.w.scrollRow >= g.lastRow)
      hint = std::string(9, ' ') + UP_ARROW + ", PgUp";
    else
      hint = std::string(1, UP_ARROW) + ", " + DOWN_ARROW + ", PgUp, PgDn";
  }
  int okCol = left + 1;
  const int room = g.clientCols - int(OK_BUTTON.size()) - 2;
  if (hint.empty() || room < int(hint.size()))
    okCol = left + (g.clientCols - int(OK_BUTTON.size())) / 2;
  else
    PrintScreen(buttonRow, left + g.clientCols - 1 - int(hint.size()), attr, hint);
  PrintScreen(buttonRow, okCol, attr, OK_BUTTON);
  detail::SetZone(detail::Zones::UserA, OK_ZONE, buttonRow, okCol, buttonRow,
                  okCol + int(OK_BUTTON.size()) - 1);
}

void ScrollTo(Geometry& g, int row, int col) {
  row = std::clamp(row, 1, g.lastRow);
  col = std::clamp(col, 1, g.lastCol);
  if (row != g.w.scrollRow || col != g.w.scrollCol) ScrollWindowTo(g.handle, row, col);
}

// Scroll position for a thumb placed on a track of `track` cells.
int FromThumb(int thumb, int track, int last) {
  if (track <= 1 || last <= 1) return 1;
  return 1 + (std::clamp(thumb, 1, track) - 1) * (last - 1) / (track - 1);
}

}  // namespace

namespace {

// Scrolls the help text for a cursor key, the wheel or a scroll bar; false
// when the event is none of them.
bool ScrollFor(Geometry& g, int event) {
  const bool toolkitScrolls = (g.w.flags & WF_AUTOSCROLL) != 0;
  const int row = g.w.scrollRow, col = g.w.scrollCol;
  switch (event) {
    case EV_UP:
      ScrollTo(g, row - 1, col);
      break;
    case EV_DOWN:
      ScrollTo(g, row + 1, col);
      break;
    case EV_WHEEL_UP:
      ScrollTo(g, row - WHEEL_LINES, col);
      break;
    case EV_WHEEL_DOWN:
      ScrollTo(g, row + WHEEL_LINES, col);
      break;
    case EV_LEFT:
      ScrollTo(g, row, col - 1);
      break;
    case EV_RIGHT:
      ScrollTo(g, row, col + 1);
      break;
    case EV_PGUP:
      ScrollTo(g, row - g.page, col);
      break;
    case EV_PGDN:
      ScrollTo(g, row + g.page, col);
      break;
    case EV_HOME:
      ScrollTo(g, row, 1);
      break;
    case EV_END:
      ScrollTo(g, row, g.lastCol);
      break;
    case EV_CTRL_HOME:
      ScrollTo(g, 1, col);
      break;
    case EV_CTRL_END:
      ScrollTo(g, g.lastRow, col);
      break;
    case EV_VSCROLL_TRACK:
      if (!toolkitScrolls)
        ScrollTo(g, FromThumb(GetEvent(Q_VTHUMB), g.w.height - 4, g.lastRow), col);
      break;
    case EV_VSCROLL_UP:
      if (!toolkitScrolls) ScrollTo(g, row - 1, col);
      break;
    case EV_VSCROLL_DOWN:
      if (!toolkitScrolls) ScrollTo(g, row + 1, col);
      break;
    case EV_HSCROLL_TRACK:
      if (!toolkitScrolls)
        ScrollTo(g, row, FromThumb(GetEvent(Q_HTHUMB), g.w.width - 4, g.lastCol));
      break;
    case EV_HSCROLL_LEFT:
      if (!toolkitScrolls) ScrollTo(g, row, col - 1);
      break;
    case EV_HSCROLL_RIGHT:
      if (!toolkitScrolls) ScrollTo(g, row, col + 1);
      break;
    default:
      return false;
  }
  return true;
}

// Enter, Esc, F1, the close box, or "< Ok >" released end help.
bool EndsHelp(int event) {
  switch (event) {
    case EV_ENTER:
    case EV_ESC:
    case EV_F1:
    case EV_CLOSED:
      return true;
    case EV_ZONE_A_RELEASE:
      return GetEvent(Q_ZONE_A_RELEASE) == OK_ZONE;
    default:
      return false;
  }
}

}  // namespace

void RunHelp() {
  const int handle = WindowAtLevel(StackDepth());
  if (handle == 0 || !(GetWindowInfo(handle).flags & WF_HELP)) return;
  const bool wasModal = Modal();
  // Help borrows the toolkit's list zones for its Ok button; a file picker
  // under it gets its own back when help closes.
  detail::ZoneTableCopy callerZones = detail::SaveZoneTable(detail::Zones::UserA);
  if (OK_ZONE < int(callerZones.size())) callerZones[OK_ZONE] = {};  // ours, from ShowHelp
  SetModal(true);  // the menu bar and other windows ignore the mouse meanwhile

  bool done = false;
  while (!done) {
    Geometry g = Measure(handle);
    DrawButtonArea(g);
    const int event = GetEvent(0);
    if (!WindowOpen(handle)) break;  // closed by its close box
    g = Measure(handle);
    if (!ScrollFor(g, event)) done = EndsHelp(event);
  }
  if (WindowOpen(handle)) CloseWindow(handle);
  SetModal(wasModal);
  detail::RestoreZoneTable(detail::Zones::UserA, callerZones);
}

}  // namespace tui
