// Key, mouse and window events of the desktop window as DOS keys and mouse
// reports (see screen_window.h).
#include <algorithm>

#include "cp437.h"
#include "screen_keys.h"
#include "screen_window.h"
#include "screen_window_internal.h"
#include "tui_keys.h"

namespace tui::screen::window {
namespace {

namespace scan = tui::scan;
const sdl::Api& Sdl() { return sdl::Fn(); }

// The modifier a key is, as a BIOS shift bit; 0 for any other key.
std::uint8_t ModifierBit(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LSHIFT:
      return SHIFT_LEFT;
    case SDL_SCANCODE_RSHIFT:
      return SHIFT_RIGHT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return SHIFT_CTRL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return SHIFT_ALT;
    default:
      return 0;
  }
}

struct CursorKey {
  SDL_Keycode sym;
  std::uint8_t scan;
};
constexpr CursorKey CURSOR_KEYS[] = {
    {SDLK_HOME, scan::HOME},  {SDLK_UP, scan::UP},         {SDLK_PAGEUP, scan::PGUP},
    {SDLK_LEFT, scan::LEFT},  {SDLK_RIGHT, scan::RIGHT},   {SDLK_END, scan::END},
    {SDLK_DOWN, scan::DOWN},  {SDLK_PAGEDOWN, scan::PGDN}, {SDLK_INSERT, scan::INS},
    {SDLK_DELETE, scan::DEL}, {SDLK_KP_7, scan::HOME},     {SDLK_KP_8, scan::UP},
    {SDLK_KP_9, scan::PGUP},  {SDLK_KP_4, scan::LEFT},     {SDLK_KP_6, scan::RIGHT},
    {SDLK_KP_1, scan::END},   {SDLK_KP_2, scan::DOWN},     {SDLK_KP_3, scan::PGDN},
    {SDLK_KP_0, scan::INS},   {SDLK_KP_PERIOD, scan::DEL}};

// The key a key event gives that is not a typed character (those come as
// text): Enter, Esc, Tab, Backspace, the function, cursor and editing keys,
// Ctrl with a letter, Alt with a letter, digit, minus or equals. False for a
// key that types (or means nothing).
bool KeyOf(const SDL_Keysym& sym, std::uint8_t shift, Key& key) {
  const SDL_Keycode k = sym.sym;
  const bool numLock = sym.mod & KMOD_NUM;
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    key = keys::FunctionKeyHeld(int(k - SDLK_F1) + 1, shift);
    return true;
  }
  for (const CursorKey& c : CURSOR_KEYS) {
    const bool keypad = c.sym >= SDLK_KP_1 && c.sym <= SDLK_KP_PERIOD;
    if (c.sym == k && !(keypad && numLock)) {
      key = keys::CursorKeyHeld(c.scan, shift);
      return true;
    }
  }
  if (k == SDLK_TAB) {
    key = (shift & (SHIFT_LEFT | SHIFT_RIGHT)) ? Key{0, scan::SHIFT_TAB, shift}
                                               : Key{key::TAB, 0, shift};
    return true;
  }
  const std::uint8_t plain = k == SDLK_RETURN || k == SDLK_KP_ENTER ? key::ENTER
                             : k == SDLK_ESCAPE                     ? key::ESC
                             : k == SDLK_BACKSPACE                  ? key::BACKSPACE
                                                                    : 0;
  if (plain) {
    key = Key{plain, 0, shift};
    return true;
  }
  if (k < 0x80 && (shift & SHIFT_ALT)) {
    const std::uint8_t alt = keys::AltScan(char(k));
    key = Key{0, alt, shift};
    return alt != 0;
  }
  if (k >= 'a' && k <= 'z' && (shift & SHIFT_CTRL)) {
    key = Key{key::Ctrl(char(k)), 0, shift};
    return true;
  }
  return false;
}

// A key going down or up. True when the Alt key changed.
bool OnKey(const SDL_KeyboardEvent& e) {
  Window& w = W();
  if (const std::uint8_t bit = ModifierBit(e.keysym.scancode)) {
    const std::uint8_t before = w.shift;
    if (e.type == SDL_KEYDOWN)
      w.shift |= bit;
    else
      w.shift &= std::uint8_t(~bit);
    return (before ^ w.shift) & SHIFT_ALT;
  }
  Key key;
  if (e.type == SDL_KEYDOWN && KeyOf(e.keysym, w.shift, key)) w.keys.push_back(key);
  return false;
}

void OnText(const char* utf8) {
  Window& w = W();
  // Ctrl and Alt with a character are keys of their own (KeyOf).
  if (w.shift & (SHIFT_CTRL | SHIFT_ALT)) return;
  for (char c : cp437::FromUtf8(utf8))
    if (c != 0) w.keys.push_back(Key{std::uint8_t(c), 0, w.shift});
}

// A pixel of the window as the cell under it (1-based, kept on the screen).
void CellAt(int x, int y, int& row, int& col) {
  const SDL_Rect& t = W().target;
  col = t.w > 0 ? (x - t.x) * COLS / t.w + 1 : 1;
  row = t.h > 0 ? (y - t.y) * ROWS / t.h + 1 : 1;
  col = std::clamp(col, 1, COLS);
  row = std::clamp(row, 1, ROWS);
}

MouseButton ButtonOf(std::uint8_t sdlButton) {
  return sdlButton == SDL_BUTTON_LEFT     ? MouseButton::Left
         : sdlButton == SDL_BUTTON_RIGHT  ? MouseButton::Right
         : sdlButton == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                          : MouseButton::None;
}

void Report(MouseAction action, MouseButton button, int x, int y) {
  MouseReport report;
  report.action = action;
  report.button = button;
  CellAt(x, y, report.row, report.col);
  W().mouseArrived = true;
  DeliverMouse(report);
}

void OnButton(const SDL_MouseButtonEvent& e) {
  const MouseButton button = ButtonOf(e.button);
  if (button == MouseButton::None) return;
  if (e.type == SDL_MOUSEBUTTONDOWN)
    W().buttons |= int(button);
  else
    W().buttons &= ~int(button);
  Report(e.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Press : MouseAction::Release, button, e.x,
         e.y);
}

void OnMotion(const SDL_MouseMotionEvent& e) {
  const int held = W().buttons;
  const MouseButton button = (held & int(MouseButton::Left))     ? MouseButton::Left
                             : (held & int(MouseButton::Right))  ? MouseButton::Right
                             : (held & int(MouseButton::Middle)) ? MouseButton::Middle
                                                                 : MouseButton::None;
  Report(MouseAction::Move, button, e.x, e.y);
}

void OnWindow(const SDL_WindowEvent& e) {
  Window& w = W();
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      w.repaintDue = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys let go in another window never come back up here.
      w.shift = 0;
      w.buttons = 0;
      break;
    default:
      break;
  }
}

// Takes one event; true when it changed whether Alt is held.
bool Take(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return OnKey(e.key);
    case SDL_TEXTINPUT:
      OnText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnButton(e.button);
      break;
    case SDL_MOUSEMOTION:
      OnMotion(e.motion);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0)
        W().keys.push_back(Key{0, e.wheel.y > 0 ? scan::WHEEL_UP : scan::WHEEL_DOWN, W().shift});
      break;
    case SDL_WINDOWEVENT:
      OnWindow(e.window);
      break;
    case SDL_QUIT:
      // The close box: what Esc asks on the main screen (leave, or quit?).
      W().keys.push_back(Key{key::ESC, 0, 0});
      break;
    default:
      break;
  }
  return false;
}

}  // namespace

bool PumpEvents() {
  SDL_Event e;
  while (Sdl().SDL_PollEvent(&e))
    if (Take(e)) return true;
  return false;
}

bool WaitEvent(int ms) {
  SDL_Event e;
  if (!Sdl().SDL_WaitEventTimeout(&e, std::max(ms, 1))) return false;
  return Take(e);
}

}  // namespace tui::screen::window
