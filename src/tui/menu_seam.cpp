// Stand-in for the menu engines: no menu bar, no pop-up.
#include "seams.h"

namespace tui::detail {
// With these definitions every query answers false and every handler returns 0 whatever its
// arguments. Nothing is stored, so the calls may come in any order and PopupMenuClosed has nothing
// to undo.
bool MenuBarEnabled() { return false; }
bool MenuBarTakesInput() { return false; }
bool MenuBarPulledDown() { return false; }
bool PopupMenuOnTop() { return false; }
bool PopupMenuBelowPulldown() { return false; }
int MenuBarCommand(std::string_view) { return 0; }
int MenuBarKey(const KeyInfo&) { return 0; }
int MenuBarPress(int, int, int) { return 0; }
int MenuBarRelease(int, int, int) { return 0; }
int PopupKey(const KeyInfo&) { return 0; }
int PopupPress(int, int, int) { return 0; }
int PopupRelease(int, int, int) { return 0; }
int PopupMenuWindow() { return 0; }
int PulldownMenuWindow() { return 0; }
void PopupMenuClosed() {}
}  // namespace tui::detail
