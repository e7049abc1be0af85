// The event poll: one pass of GetEvent reads the mouse and the keyboard, lets
// the menu bar, the open pop-up, the current window's form and the window
// frames react in a fixed order, and returns an event code. Also the hot-key
// table, the mouse zone tables and the clock and date displays.
//
// Terminals report Alt only together with a key (ESC prefix or meta bit), so
// an Alt+letter arrives as one key with Alt in its shift state; it is routed
// as if Alt had been pressed, the key typed and Alt released. A lone Alt tap
// is seen only where the screen layer can read the shift state (the Linux
// console); everywhere F12 stands in for it.
//
// An idle program must not spin, nor wake for nothing: when a pass finds
// nothing to do right after an idle pass did the same, it first waits in the
// screen layer until input or the next thing that can change the screen (the
// clock's next second, the pass's timeout). Only where a lone Alt press comes
// with no input (the Linux console) does it look every 50 ms. The first idle
// pass still returns at once.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "screen_keys.h"
#include "seams.h"
#include "wm_internal.h"

namespace tui {
namespace {

using detail::EventOf;
using detail::Handled;
using detail::NotHandled;
using detail::Response;

struct Zone {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool used = false;
};

struct TimeDisplay {
  int window = 0, row = 0, col = 0;
  Attr attr = 0;
  bool on = false;
  std::string last;
};

struct EventState {
  detail::KeyInfo lastKey;
  int lastWindow = 0;
  int lastChoice = 0;
  int lastHotKey = 0;
  detail::ZoneHit pressA, releaseA, pressB, releaseB;
  std::array<std::array<char, 2>, 128> hotKeys{};
  std::array<bool, 128> hotKeyUsed{};
  int highestHotKey = -1;
  std::array<std::vector<Zone>, 5> zones;
  TimeDisplay clock, date;
  long timeoutTicks = 0;
  ToolkitOptions options;
  bool modal = false;
  bool idle = false;       // the last pass returned idle and nothing came since
  screen::Key pushedBack;  // a key read while finishing an Alt hold
  bool hasPushedBack = false;
  screen::Key lastRead;  // the last key read, for RepeatLastKey
};
EventState es;

constexpr int ZONE_SIZES[5] = {128, 64, 40, 128, 64};  // B, stack, menu, form, A
constexpr int MENU_BAR_LAST = 12;
constexpr int POPUP_FIRST = 13;

std::vector<Zone>& Table(detail::Zones t) { return es.zones[std::size_t(t)]; }

// ---- hit testing in the order GetEvent uses ----

enum Kind { NONE = 0, FORM = 1, MENUBAR = 2, WINDOW = 3, POPUP = 4, USER_A = 5, USER_B = 6 };
struct Hit {
  Kind kind = NONE;
  int index = -1, dRow = 0, dCol = 0;
};

Hit Locate(int row, int col) {
  using detail::Zones;
  Hit h;
  auto test = [&](Zones t, int first, int last, Kind kind) {
    int i = detail::HitTestRange(t, first, last, row, col, h.dRow, h.dCol);
    if (i < 0) return false;
    h.kind = kind;
    h.index = i;
    return true;
  };
  bool bar = detail::MenuBarEnabled() && !es.modal;
  bool popup = detail::PopupMenuWindow() != 0 && !detail::PopupMenuBelowPulldown();
  if (bar && test(Zones::Menu, 0, MENU_BAR_LAST, MENUBAR)) return h;
  if (popup && test(Zones::Menu, POPUP_FIRST, ZONE_SIZES[2] - 1, POPUP)) return h;
  if (detail::WindowHasForm(CurrentWindow()) && test(Zones::Form, 0, ZONE_SIZES[3] - 1, FORM))
    return h;
  if (test(Zones::UserA, 0, ZONE_SIZES[4] - 1, USER_A)) return h;
  if (test(Zones::UserB, 0, ZONE_SIZES[0] - 1, USER_B)) return h;
  if (test(Zones::Stack, ZONE_SIZES[1] - 1, 0, WINDOW)) return h;
  return Hit{};
}

// A press or release in a user zone table: its event, with the zone and the
// pointer's cell.
Response ZoneEvent(int code, const Hit& h, detail::ZoneHit& remembered, int row, int col) {
  remembered = {h.index, h.dRow, h.dCol};
  Event e;
  e.code = code;
  e.zone = h.index;
  e.row = row;
  e.col = col;
  return EventOf(std::move(e));
}

Response Press(const Hit& h, int row, int col) {
  switch (h.kind) {
    case FORM:
      return detail::FormPress(h.index, h.dRow, h.dCol);
    case MENUBAR:
      return detail::MenuBarPress(h.index, h.dRow, h.dCol);
    case WINDOW:
      return detail::WindowPress(WindowAtLevel(h.index), h.dRow, h.dCol);
    case POPUP:
      return detail::PopupPress(h.index, h.dRow, h.dCol);
    case USER_A:
      return ZoneEvent(EV_ZONE_A_PRESS, h, es.pressA, row, col);
    case USER_B:
      return ZoneEvent(EV_ZONE_B_PRESS, h, es.pressB, row, col);
    default:
      return NotHandled();
  }
}

Response Release(const Hit& h, int row, int col) {
  // A release away from the bar closes an open pull-down that is on top.
  int pull = detail::PulldownMenuWindow();
  if (pull != 0 && pull == detail::TopWindow() && h.kind != MENUBAR)
    return detail::MenuBarRelease(-1, 0, 0);
  switch (h.kind) {
    case FORM:
      return detail::FormRelease(h.index, h.dRow, h.dCol);
    case MENUBAR:
      return detail::MenuBarRelease(h.index, h.dRow, h.dCol);
    case WINDOW:
      return detail::WindowRelease(WindowAtLevel(h.index), h.dRow, h.dCol);
    case POPUP:
      return detail::PopupRelease(h.index, h.dRow, h.dCol);
    case USER_A:
      return ZoneEvent(EV_ZONE_A_RELEASE, h, es.releaseA, row, col);
    case USER_B:
      return ZoneEvent(EV_ZONE_B_RELEASE, h, es.releaseB, row, col);
    default:
      return NotHandled();
  }
}

Response ReleaseStage() {
  screen::Sleep(25);
  int row, col;
  detail::WaitLeftRelease(row, col);
  Response r = Release(Locate(row, col), row, col);
  r.event.row = row, r.event.col = col;
  return r;
}

Response MouseStep() {
  if (!detail::MouseActive()) return NotHandled();
  int row, col;
  if (detail::TakeLeftPress(row, col)) {
    screen::Sleep(25);
    Response r = Press(Locate(row, col), row, col);
    r.event.row = row, r.event.col = col;
    if (r.EndsPass()) return r;
    r = ReleaseStage();
    if (r.EndsPass()) return r;
  } else if (detail::LeftReleasePending()) {
    // A press whose handler ended the last pass left its release for this one.
    Response r = ReleaseStage();
    if (r.EndsPass()) return r;
  }
  if (detail::TakeRightPress()) {
    screen::Sleep(25);
    Response r = EventOf(EV_RIGHT_BUTTON);
    r.event.row = MouseQuery(2, 5), r.event.col = MouseQuery(2, 6);  // where it went down
    return r;
  }
  return NotHandled();
}

// ---- keys ----

bool IsHotKey(const detail::KeyInfo& k, int& id) {
  for (int i = 0; i <= es.highestHotKey; ++i)
    if (es.hotKeyUsed[std::size_t(i)] && es.hotKeys[std::size_t(i)][0] == k.hot[0] &&
        es.hotKeys[std::size_t(i)][1] == k.hot[1]) {
      id = i;
      return true;
    }
  return false;
}

// A key no engine took: Enter, Esc, F1, a cursor or editing key, or an
// ordinary key.
Response Classify(const screen::Key& k) {
  if (k.ch == key::ENTER) return EventOf(EV_ENTER);
  if (k.ch == key::ESC) return EventOf(EV_ESC);
  if (k.ch != 0) return EventOf(EV_KEY);
  return EventOf(detail::ClassifyExtendedKey(k.scan));
}

Response HotKeyEvent(int id) {
  Event e;
  e.code = EV_HOTKEY;
  e.hotKey = id;
  return EventOf(std::move(e));
}

// Alt-pressed goes to the menu engine when Alt is seen held on its own (the
// bar shows its hot letters while it is down) or just before a letter is
// given to it. A key that arrives with Alt from a terminal, and is a hot key
// or goes to a form, therefore leaves the bar alone.
struct AltState {
  bool bar = false;
  bool pressedSent = false;
  bool missed = false;  // the last letter matched no title
  void Pressed() {
    if (bar && !pressedSent) detail::SendMenuBar(MenuBarCommand::AltPressed);
    pressedSent = pressedSent || bar;
  }
  // Alt went up: released, or reset when the last letter matched no title.
  void Released() {
    if (pressedSent)
      detail::SendMenuBar(missed ? MenuBarCommand::Reset : MenuBarCommand::AltReleased);
    pressedSent = false;
  }
};

// One key read while Alt is held: hot keys first, then an Alt letter for the
// menu bar, then the form's field editor.
Response AltKey(const screen::Key& key, AltState& alt) {
  es.lastKey = detail::TranslateKey(key.ch, key.scan, key.shift | screen::SHIFT_ALT);
  int id;
  if (IsHotKey(es.lastKey, id)) return HotKeyEvent(id);
  const bool toMenu = detail::MenuBarTakesInput() && es.lastKey.altLetter;
  if (toMenu) {
    alt.Pressed();
    Response r = detail::MenuBarKey(es.lastKey);
    alt.missed = r.is == detail::Response::Is::NotHandled;
    if (r.EndsPass()) {
      alt.pressedSent = false;  // a choice resets the bar itself
      return r;
    }
  }
  const bool toForm = detail::WindowHasForm(CurrentWindow());
  if (toForm) {
    Response r = detail::FormKey(es.lastKey);
    if (r.EndsPass()) return r;
  }
  // Neither the menus nor a form could take it: an ordinary key of the pass,
  // so that a screen any key ends (the opening screens) ends on it too.
  if (!toMenu && !toForm) return Classify(key);
  return Handled();
}

// Alt held: the keys typed meanwhile go to AltKey. `first` is a key that
// arrived with Alt already in its shift state.
Response AltHold(const screen::Key* first) {
  AltState alt;
  alt.bar = detail::MenuBarEnabled();
  if (!first && !screen::KeyWaiting()) alt.Pressed();
  Response r = first ? AltKey(*first, alt) : NotHandled();
  while (!r.EndsPass() && (screen::ShiftState() & screen::SHIFT_ALT)) {
    screen::Key k;
    if (screen::ReadKey(k)) {
      es.lastRead = k;
      if (!(k.shift & screen::SHIFT_ALT)) {
        // Typed after Alt went up: it belongs to the keyboard step.
        es.pushedBack = k;
        es.hasPushedBack = true;
        break;
      }
      r = AltKey(k, alt);
      continue;
    }
    alt.Pressed();
    screen::WaitInput(20);
  }
  // An event that ends the pass while Alt is still down leaves Alt-released
  // to the pass that sees it go up.
  if (!r.EndsPass() || !(screen::ShiftState() & screen::SHIFT_ALT)) {
    if (r.EndsPass() && alt.pressedSent) alt.missed = true;  // Alt went to a hot key or form
    alt.Released();
  }
  return r;
}

// The engine a key goes to when Alt is not held: the open pull-down (or the
// bar in keyboard mode), the pop-up on top, the current form, or none.
Response RouteKey(const screen::Key& k) {
  if (detail::MenuBarPulledDown() && detail::MenuBarTakesInput())
    return detail::MenuBarKey(es.lastKey);
  if (detail::PopupMenuOnTop()) return detail::PopupKey(es.lastKey);
  if (detail::WindowHasForm(CurrentWindow())) return detail::FormKey(es.lastKey);
  return Classify(k);
}

// Reads one key and routes it; false when no key was waiting.
bool KeyStep(Response& r) {
  screen::Key k;
  if (es.hasPushedBack) {
    k = es.pushedBack;
    es.hasPushedBack = false;
  } else if (!screen::ReadKey(k)) {
    return false;
  }
  es.lastRead = k;
  if (k.shift & screen::SHIFT_ALT) {
    r = AltHold(&k);
    return true;
  }
  es.lastKey = detail::TranslateKey(k.ch, k.scan, k.shift);
  int id;
  if (IsHotKey(es.lastKey, id)) {
    r = HotKeyEvent(id);
    return true;
  }
  if (k.ch == 0 && k.scan == scan::F12 && detail::MenuBarEnabled()) {
    // F12: a lone Alt tap for terminals that cannot report one.
    detail::SendMenuBar(MenuBarCommand::AltPressed);
    detail::SendMenuBar(MenuBarCommand::AltReleased);
    r = Handled();
    return true;
  }
  r = RouteKey(k);
  return true;
}

// ---- clock and date ----

void ShowTime(TimeDisplay& d, const std::string& text) {
  if (!d.on || text == d.last) return;
  d.last = text;
  if (d.window == 0) {
    PrintScreen(d.row, d.col, d.attr, text);
    return;
  }
  if (!WindowOpen(d.window)) return;
  int current = CurrentWindow();
  SelectWindow(d.window);
  PrintAt(d.row, d.col, d.attr, text);
  detail::SetCurrentWindow(current);
}

void UpdateTimeDisplays() {
  if (!es.clock.on && !es.date.on) return;
  screen::LocalTime t = screen::Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  ShowTime(es.clock, buf);
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  ShowTime(es.date, buf);
}

int IdleWaitMs() {
  constexpr int NOTHING_DUE_MS = 60000;  // no clock shown: only input can change the screen
  constexpr int SHIFT_LOOK_MS = 50;
  int wait = es.clock.on || es.date.on ? screen::MsToNextSecond() : NOTHING_DUE_MS;
  if (screen::ShiftStateNeedsPolling()) wait = std::min(wait, SHIFT_LOOK_MS);
  return std::max(wait, 1);
}

Event Pass() {
  es.lastKey = {};
  if (es.idle) {
    UpdateTimeDisplays();  // a clock just switched on shows before the wait
    screen::WaitInput(IdleWaitMs());
  }
  long start = screen::Ticks();
  for (;;) {
    screen::KeyWaiting();  // lets the screen layer deliver pending mouse reports
    if (detail::WindowHasForm(CurrentWindow())) detail::FormKey(detail::KeyInfo{});
    Response r = MouseStep();
    if (r.EndsPass()) return r.event;
    if (screen::ShiftState() & screen::SHIFT_ALT) {
      r = AltHold(nullptr);
      if (r.EndsPass()) return r.event;
    }
    if (KeyStep(r)) return r.EndsPass() ? r.event : Event{};
    UpdateTimeDisplays();
    long now = screen::Ticks();
    if (start + es.timeoutTicks <= now) return EventOf(EV_IDLE).event;
    long leftMs = (start + es.timeoutTicks - now) * 10000 / 182 + 1;
    screen::WaitInput(int(std::min<long>(leftMs, IdleWaitMs())));
  }
}

// Keeps what GetEvent's queries tell of an event: each detail stays until an
// event of its own kind replaces it.
void Remember(const Event& e) {
  if (e.code == EV_MENU) es.lastChoice = e.command;
  if (e.code == EV_HOTKEY) es.lastHotKey = e.hotKey;
  if (e.window) es.lastWindow = e.window;
}

}  // namespace

// ---- seams for the engines ----
namespace detail {

const KeyInfo& LastKeyInfo() { return es.lastKey; }

KeyInfo TranslateKey(std::uint8_t ch, std::uint8_t scan, std::uint8_t shift) {
  KeyInfo k;
  k.shift = shift;
  if (ch != 0) {
    k.key = std::string(1, char(ch));
    k.last = ch;
    k.hot[0] = char(ch);
    k.hot[1] = ' ';
    return k;
  }
  k.key = std::string(1, '\0') + char(scan);
  k.last = scan;
  k.hot[0] = 0;
  k.hot[1] = char(scan);
  // Only extended keys carry an Alt letter: a typed character that happens
  // to equal an Alt scan code is still that character.
  k.altLetter = keys::AltLetter(scan);
  return k;
}

int ClassifyExtendedKey(std::uint8_t scanCode) {
  struct KeyEvent {
    std::uint8_t scan;
    int event;
  };
  static constexpr KeyEvent KEY_EVENTS[] = {{scan::F1, EV_F1},
                                            {scan::LEFT, EV_LEFT},
                                            {scan::RIGHT, EV_RIGHT},
                                            {scan::UP, EV_UP},
                                            {scan::DOWN, EV_DOWN},
                                            {scan::PGUP, EV_PGUP},
                                            {scan::PGDN, EV_PGDN},
                                            {scan::HOME, EV_HOME},
                                            {scan::END, EV_END},
                                            {scan::INS, EV_INS},
                                            {scan::DEL, EV_DEL},
                                            {scan::CTRL_HOME, EV_CTRL_HOME},
                                            {scan::CTRL_END, EV_CTRL_END},
                                            {scan::WHEEL_UP, EV_WHEEL_UP},
                                            {scan::WHEEL_DOWN, EV_WHEEL_DOWN}};
  for (const KeyEvent& k : KEY_EVENTS)
    if (k.scan == scanCode) return k.event;
  return EV_KEY;
}

void SetZone(Zones table, int index, int top, int left, int bottom, int right) {
  auto& t = Table(table);
  if (index < 0 || index >= int(t.size())) return;
  t[std::size_t(index)] = {top, left, bottom, right, true};
}

void ClearZone(Zones table, int index) {
  auto& t = Table(table);
  if (index < 0 || index >= int(t.size())) return;
  t[std::size_t(index)] = {};
}

void ClearZoneTable(Zones table) {
  for (Zone& z : Table(table)) z = {};
}

ZoneTableCopy SaveZoneTable(Zones table) {
  ZoneTableCopy copy;
  for (const Zone& z : Table(table)) copy.push_back({z.top, z.left, z.bottom, z.right, z.used});
  return copy;
}

void RestoreZoneTable(Zones table, const ZoneTableCopy& copy) {
  auto& t = Table(table);
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = i < copy.size() ? Zone{copy[i][0], copy[i][1], copy[i][2], copy[i][3], copy[i][4] != 0}
                           : Zone{};
}

int HitTestRange(Zones table, int first, int last, int row, int col, int& dRow, int& dCol) {
  auto& t = Table(table);
  int n = int(t.size());
  int step = first <= last ? 1 : -1;
  first = std::clamp(first, 0, n - 1);
  last = std::clamp(last, 0, n - 1);
  for (int i = first;; i += step) {
    const Zone& z = t[std::size_t(i)];
    if (z.used && row >= z.top && row <= z.bottom && col >= z.left && col <= z.right) {
      dRow = row - z.top;
      dCol = col - z.left;
      return i;
    }
    if (i == last) break;
  }
  return -1;
}

int HitTest(Zones table, int row, int col, int& dRow, int& dCol) {
  int n = int(Table(table).size());
  if (table == Zones::Stack) return HitTestRange(table, n - 1, 0, row, col, dRow, dCol);
  return HitTestRange(table, 0, n - 1, row, col, dRow, dCol);
}

ZoneHit LastUserZone(Zones table, bool release) {
  if (table == Zones::UserA) return release ? es.releaseA : es.pressA;
  if (table == Zones::UserB) return release ? es.releaseB : es.pressB;
  return {};
}

bool PopupZonesOption() { return es.options.popupZones; }
bool ObjectTrackingOption() { return es.options.objectTracking; }
bool WindowExtrasOption() { return es.options.windowExtras; }

void ResetEvents() {
  es = EventState{};
  for (int t = 0; t < 5; ++t) es.zones[std::size_t(t)].assign(std::size_t(ZONE_SIZES[t]), Zone{});
}

}  // namespace detail

// ---- the application's interface ----

// GetEvent(0) polls; GetEvent(code) for an event code tells the detail of
// the last event of that code (the Q_ names in tui_keys.h).
Event NextEvent() {
  Event e = Pass();
  e.key = es.lastKey.key;
  es.idle = e.code == EV_IDLE;
  Remember(e);
  return e;
}

int GetEvent(int query) {
  switch (query) {
    case Q_POLL:
      return NextEvent().code;
    case EV_RAISED:
    case EV_RESIZED:
    case EV_MOVED:
    case EV_CLOSED:
      return es.lastWindow;
    case EV_VSCROLL_TRACK:
    case EV_VSCROLL_UP:
    case EV_VSCROLL_DOWN: {
      const detail::WindowRecord* w = detail::Win(es.lastWindow);
      return w && w->virtualRows > 0 ? w->vThumb : 0;
    }
    case EV_HSCROLL_TRACK:
    case EV_HSCROLL_LEFT:
    case EV_HSCROLL_RIGHT: {
      const detail::WindowRecord* w = detail::Win(es.lastWindow);
      return w && w->virtualRows > 0 ? w->hThumb : 0;
    }
    case EV_BUTTON:
    case EV_FORM_OBJECT: {
      const detail::WindowRecord* w = detail::Win(CurrentWindow());
      return w && w->virtualRows > 0 ? w->currentObject : 0;
    }
    case EV_MENU:
      return es.lastChoice;
    case EV_HOTKEY: {
      int id = es.lastHotKey;
      es.lastHotKey = 0;
      return id;
    }
    case EV_ZONE_A_PRESS:
      return es.pressA.zone;
    case EV_ZONE_A_RELEASE:
      return es.releaseA.zone;
    case EV_ZONE_B_PRESS:
      return es.pressB.zone;
    case EV_ZONE_B_RELEASE:
      return es.releaseB.zone;
    case EV_VTRACK:
    case EV_VUP:
    case EV_VDOWN:
    case EV_HTRACK:
    case EV_HLEFT:
    case EV_HRIGHT:
      return detail::LastFormObject();
    default:
      return 0;
  }
}

void RegisterHotKey(int id, std::string_view key) {
  if (id < 0 || id > 127) return;  // outside the table
  auto i = std::size_t(id);
  if (key.empty()) {
    es.hotKeyUsed[i] = false;
    return;
  }
  es.hotKeys[i] = {key[0], key.size() > 1 ? key[1] : ' '};
  es.hotKeyUsed[i] = true;
  es.highestHotKey = std::max(es.highestHotKey, id);
}

void SetClockDisplay(int window, int row, int col, Attr attr, int on) {
  es.clock = {window, row, col, attr, on != 0, {}};
}

void SetDateDisplay(int window, int row, int col, Attr attr, int on) {
  es.date = {window, row, col, attr, on != 0, {}};
}

void SetEventTimeout(int ticks) { es.timeoutTicks = std::max(0, ticks); }

void SetToolkitOptions(const ToolkitOptions& options) { es.options = options; }

void DefineMouseZone(int zone, int row, int col, int height, int width) {
  detail::SetZone(detail::Zones::UserB, zone, row, col, row + height - 1, col + width - 1);
}

void ClearMouseZones() { detail::ClearZoneTable(detail::Zones::UserB); }

void Delay(int ms) {
  if (ms > 0) screen::Sleep(ms);
}

std::string LastKey() { return es.lastKey.key; }
char LastAltLetter() { return es.lastKey.altLetter; }

void RepeatLastKey() {
  es.pushedBack = es.lastRead;
  es.hasPushedBack = true;
  es.idle = false;  // the next pass takes it at once
}
std::uint8_t LastShiftState() { return es.lastKey.shift; }

void SetModal(bool on) { es.modal = on; }
bool Modal() { return es.modal; }

}  // namespace tui
