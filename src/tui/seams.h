// Toolkit-internal joints between the modules: the event manager's zone tables
// and translated key, and the calls it makes into the menu engines and the form
// manager. Not for the application (it uses tui.h).
//
// The menu seam is implemented by pulevent.cpp and popevent.cpp over the menu
// engines (pull200, pop200), the form seam by the form manager (dem300.cpp,
// dem300_keys.cpp, fevent.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui_event.h"
#include "tui_menu.h"

namespace tui::detail {

// ---- the event manager's state, for the engines it feeds ----

// A key as the event manager translated it.
struct KeyInfo {
  std::string key;         // one character, or a zero byte and the scan code; empty = none
  std::uint8_t last = 0;   // the key's last character (the scan code of an extended key)
  std::uint8_t shift = 0;  // shift state at the time of the key
  char altLetter = 0;      // the Alt letter ("1".."0", "Q".."M", "-", "="), 0 = none
  char hot[2] = {0, ' '};  // first two bytes, blank padded: the hot-key code
};
const KeyInfo& LastKeyInfo();
KeyInfo TranslateKey(std::uint8_t ch, std::uint8_t scan, std::uint8_t shift);
// The event of an extended key: cursor and editing keys 101..112, F1 18,
// anything else 1 (an ordinary key).
int ClassifyExtendedKey(std::uint8_t scan);

enum class Zones { UserB, Stack, Menu, Form, UserA };
void SetZone(Zones table, int index, int top, int left, int bottom, int right);
void ClearZone(Zones table, int index);
void ClearZoneTable(Zones table);
// A copy of a zone table, for a screen that borrows the table (help over the
// file picker) and must leave the caller's zones as they were.
using ZoneTableCopy = std::vector<std::array<int, 5>>;  // top, left, bottom, right, used
ZoneTableCopy SaveZoneTable(Zones table);
void RestoreZoneTable(Zones table, const ZoneTableCopy& copy);
// First entry containing the point (the stack table from the top level down),
// with the point's offset from the rectangle's corner; -1 when none.
int HitTest(Zones table, int row, int col, int& dRow, int& dCol);
// The same over entries first..last only (ascending; the stack table descending).
int HitTestRange(Zones table, int first, int last, int row, int col, int& dRow, int& dCol);
// Zone index and offset of the last press or release in user table A or B
// (zone -1 when none).
struct ZoneHit {
  int zone = -1, dRow = 0, dCol = 0;
};
ZoneHit LastUserZone(Zones table, bool release);

// For press handlers that track the pointer while the left button is held:
// waits (without spinning) for the next mouse report; false once the button
// is released or a key arrives. The pointer is then at MouseQuery(1, 3/4).
bool WaitButtonHeld();

// What an engine made of a key or a click: not its business (the next in
// line may take it), handled (the pass goes on), or an event that ends the
// pass, with what it concerns (the choice, the window, the form object).
struct Response {
  enum class Is { NotHandled, Handled, Event };
  Is is = Is::NotHandled;
  Event event;
  bool EndsPass() const { return is == Is::Event; }
};
inline Response NotHandled() { return {}; }
inline Response Handled() { return {Response::Is::Handled, {}}; }
inline Response EventOf(Event e) { return {Response::Is::Event, std::move(e)}; }
inline Response EventOf(int code) {
  Event e;
  e.code = code;
  return EventOf(std::move(e));
}

// The form manager remembers the object of its last list, button or scroll
// event; its events carry it.
void SetLastFormObject(int object);
int LastFormObject();

// ---- menu seam (pull200, pop200, pulevent, popevent) ----
bool MenuBarEnabled();     // menu zones are hit-tested, Alt commands are sent
bool MenuBarTakesInput();  // enabled, not modal, and only the pull-down (or nothing) above the bar
// While true every key goes to MenuBarKey (after hot keys): a pull-down is
// showing, or, at the menu engine's choice, a title is highlighted in
// keyboard mode and wants Left/Right/Enter/Esc/letters too.
bool MenuBarPulledDown();
bool PopupMenuOnTop();  // the open pop-up menu is the top window
bool PopupMenuBelowPulldown();
void SendMenuBar(MenuBarCommand command);
// Alt routing: keys typed with Alt go to hot keys first, then (with an Alt
// letter, when the bar takes input) to MenuBarKey, then to the form.
// AltPressed is sent when Alt is seen held on its own (a lone Alt, the Linux
// console) or just before the first letter goes to MenuBarKey; once Alt is
// up, AltReleased follows (or Reset when the last letter was not handled: it
// matched no title, or Alt went to a hot key or form after AltPressed). An
// event from MenuBarKey ends the pass with no AltReleased: the engine resets
// itself. F12 stands in for a lone Alt tap: AltPressed then AltReleased.
// Terminals report Alt only with a key, so Alt+F arrives as AltPressed, F,
// AltReleased in one pass.
Response MenuBarKey(const KeyInfo& key);
Response MenuBarPress(int zone, int dRow, int dCol);
Response MenuBarRelease(int zone, int dRow, int dCol);
Response PopupKey(const KeyInfo& key);
Response PopupPress(int zone, int dRow, int dCol);
Response PopupRelease(int zone, int dRow, int dCol);
int PopupMenuWindow();     // handle of the open pop-up, 0 = none
int PulldownMenuWindow();  // handle of the open pull-down, 0 = none
void PopupMenuClosed();    // CloseWindow took the pop-up's window away

// ---- form seam (dem300, fevent) ----
bool WindowHasForm(int handle);
Response FormKey(const KeyInfo& key);  // field editor; an empty key only shows cursor/highlight
Response FormPress(int object, int dRow, int dCol);
Response FormRelease(int object, int dRow, int dCol);
// The form manager's own answer (an event code above 0, a negative number
// for "handled", 0 for "not mine") as a response carrying its object.
Response FormResponse(int result);
void FormWindowClosed(int handle);  // CloseWindow deletes the window's objects

}  // namespace tui::detail
