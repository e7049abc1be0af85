// The event manager's joint to the open pop-up menu: its keys and the mouse on
// its items.
#include "menustate.h"
#include "seams.h"

namespace tui::detail {

namespace {

constexpr int LIST_ZONE = 33;
constexpr int FIRST_ITEM_ZONE = 21, LAST_ITEM_ZONE = 32;

// Turns a zone and row offset into a 1-based item number, 0 for none. A vertical list is a single
// zone, so row offset 2 means item 3; a horizontal menu has one zone per item, so zone 23 means
// item 3.
int ItemOfZone(int zone, int dRow) {
  PopupState& p = Popup();
  if (p.kind == PopupKind::Vertical && zone == LIST_ZONE) return dRow + 1;
  if (p.kind == PopupKind::Horizontal && zone >= FIRST_ITEM_ZONE && zone <= LAST_ITEM_ZONE)
    return zone - FIRST_ITEM_ZONE + 1;
  return 0;
}

}  // namespace

int PopupMenuWindow() { return Popup().window; }

bool PopupMenuOnTop() {
  int handle = Popup().window;
  int depth = StackDepth();
  // The handle is tested first, since 0 stands for no open pop-up.
  return handle && depth > 0 && WindowAtLevel(depth) == handle;
}

bool PopupMenuBelowPulldown() { return Popup().window && Bar().window; }

void PopupMenuClosed() { PopupForgotten(); }

Response PopupKey(const KeyInfo& key) { return PopupKeyEngine(key); }

Response PopupPress(int zone, int dRow, int) {
  if (!Popup().window) return NotHandled();
  int item = ItemOfZone(zone, dRow);
  if (PopupSelectable(item)) PopupHighlight(item);
  Delay(10);
  // The drag reads the pointer's screen position afresh on each pass instead of using the zone of
  // the press. Over a place that is not selectable no new highlight is set, and nothing is chosen
  // until PopupRelease.
  while (WaitButtonHeld()) {
    item = PopupItemAt(MouseQuery(1, 3), MouseQuery(1, 4));
    if (PopupSelectable(item)) PopupHighlight(item);
  }
  return Handled();
}

Response PopupRelease(int zone, int dRow, int) {
  if (!Popup().window) return NotHandled();
  int item = ItemOfZone(zone, dRow);
  if (!PopupSelectable(item)) return Handled();  // a release elsewhere leaves the pop-up open
  PopupHighlight(item);
  return PopupChoose();
}

}  // namespace tui::detail
