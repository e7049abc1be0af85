// The one vocabulary of keys and events. Scan codes are the PC keyboard's (a
// key arrives as a zero byte and its scan code); event codes are what
// GetEvent(0) returns. Every module and command compares these names, never
// bare numbers.
#pragma once

#include <cstdint>

namespace tui {

// ---- character keys ----
// (No name here repeats one of scan: the test scripts see both as tui::virt::.)
namespace key {
constexpr std::uint8_t BACKSPACE = 8;
constexpr std::uint8_t TAB = 9;
constexpr std::uint8_t ENTER = 13;
constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t SPACE = 32;
constexpr std::uint8_t DEL_CHAR = 127;  // what some terminals send for Backspace
// Ctrl-A .. Ctrl-Z are 1 .. 26.
constexpr std::uint8_t Ctrl(char letter) { return std::uint8_t((letter | 0x20) - 'a' + 1); }
// A character that can be typed into a field: not a control character, not
// DEL, not the blank-looking 255.
constexpr bool Typable(std::uint8_t ch) { return ch >= SPACE && ch != DEL_CHAR && ch != 255; }
}  // namespace key

// ---- scan codes of extended keys ----
namespace scan {
constexpr std::uint8_t CTRL_AT = 3;  // Ctrl-@ / Ctrl-Space (a NUL character)
constexpr std::uint8_t SHIFT_TAB = 15;
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68, F11 = 133, F12 = 134;
// F1..F10 under Shift, Ctrl and Alt start here (+ n - 1); F11, F12 likewise.
constexpr std::uint8_t SHIFT_F1 = 84, CTRL_F1 = 94, ALT_F1 = 104;
constexpr std::uint8_t SHIFT_F11 = 135, CTRL_F11 = 137, ALT_F11 = 139;
constexpr std::uint8_t HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
                       PGDN = 81, INS = 82, DEL = 83;
constexpr std::uint8_t CTRL_LEFT = 115, CTRL_RIGHT = 116, CTRL_END = 117, CTRL_PGDN = 118,
                       CTRL_HOME = 119, CTRL_PGUP = 132, CTRL_UP = 141, CTRL_DOWN = 145,
                       CTRL_INS = 146, CTRL_DEL = 147;
// The enhanced keyboard's Alt forms of the cursor and editing keys.
constexpr std::uint8_t ALT_HOME = 151, ALT_UP = 152, ALT_PGUP = 153, ALT_LEFT = 155,
                       ALT_RIGHT = 157, ALT_END = 159, ALT_DOWN = 160, ALT_PGDN = 161,
                       ALT_INS = 162, ALT_DEL = 163;
// Alt+letter scan codes: the keyboard rows Q..P, A..L, Z..M each run on from
// their first key; Alt+1..Alt+0, Alt+- and Alt+= run on from ALT_1.
constexpr std::uint8_t ALT_Q = 16, ALT_P = 25, ALT_A = 30, ALT_L = 38, ALT_Z = 44, ALT_M = 50;
constexpr std::uint8_t ALT_1 = 120, ALT_0 = 129, ALT_MINUS = 130, ALT_EQUALS = 131;
// The mouse wheel, one notch up or down. No key of the keyboard has these
// codes: the screen layer reports a notch as this key so that it reaches the
// screen that has the focus in order with the keys typed.
constexpr std::uint8_t WHEEL_UP = 250, WHEEL_DOWN = 251;
// F1..F10 by number (1..10).
constexpr std::uint8_t F(int n) { return std::uint8_t(F1 + n - 1); }
}  // namespace scan

// ---- a key as one number ----
// What app::WaitKey returns and the comments editor reads: the character code
// 1..255 of a character key, or minus the scan code of an extended key
// (KeyCode(0, scan::F1) == -59).
constexpr int KeyCode(std::uint8_t ch, std::uint8_t scanCode) {
  return ch != 0 ? int(ch) : -int(scanCode);
}
constexpr int ExtendedKeyCode(std::uint8_t scanCode) { return -int(scanCode); }

// ---- event codes of GetEvent(0) ----
constexpr int EV_NONE = 0;
constexpr int EV_KEY = 1;
constexpr int EV_RAISED = 2;
constexpr int EV_RESIZED = 3;
constexpr int EV_MOVED = 4;
constexpr int EV_CLOSED = 5;
// Window scroll bars: track clicked, first arrow, second arrow.
constexpr int EV_VSCROLL_TRACK = 6, EV_VSCROLL_UP = 7, EV_VSCROLL_DOWN = 8;
constexpr int EV_HSCROLL_TRACK = 9, EV_HSCROLL_LEFT = 10, EV_HSCROLL_RIGHT = 11;
constexpr int EV_BUTTON = 12;  // a button was pressed, a check box or radio button changed
constexpr int EV_FORM_OBJECT = 13;
constexpr int EV_MENU = 14;
constexpr int EV_ENTER = 15;
constexpr int EV_ESC = 16;
constexpr int EV_IDLE = 17;
constexpr int EV_F1 = 18;
constexpr int EV_HOTKEY = 19;
constexpr int EV_FOCUS = 20;  // the focus moved to another object
// Left button pressed / released in a zone of user zone table A (toolkit lists)
// or B (the application's DefineMouseZone).
constexpr int EV_ZONE_A_PRESS = 21, EV_ZONE_B_PRESS = 22, EV_ZONE_A_RELEASE = 23,
              EV_ZONE_B_RELEASE = 24;
constexpr int EV_VTRACK = 30, EV_VUP = 31, EV_VDOWN = 32;     // vertical scroll-bar object
constexpr int EV_HTRACK = 33, EV_HLEFT = 34, EV_HRIGHT = 35;  // horizontal scroll-bar object
constexpr int EV_LISTMOVE = 36;    // the selected line of a list box changed
constexpr int EV_LISTCHOOSE = 37;  // a click on the line already selected
constexpr int EV_LEFT = 101, EV_RIGHT = 102, EV_UP = 103, EV_DOWN = 104, EV_PGUP = 105,
              EV_PGDN = 106, EV_HOME = 107, EV_END = 108, EV_INS = 109, EV_DEL = 110,
              EV_CTRL_HOME = 111, EV_CTRL_END = 112;
// A notch of the mouse wheel where no form took it (screens that scroll use it).
constexpr int EV_WHEEL_UP = 113, EV_WHEEL_DOWN = 114;
constexpr int EV_RIGHT_BUTTON = 200;

// ---- GetEvent queries (details of the last event) ----
// GetEvent(code) with an event code tells the detail of the last event of
// that code; these are the names commands use. GetEvent(Q_POLL) polls.
constexpr int Q_POLL = 0;
constexpr int Q_WINDOW = 2;        // 2..5: handle of the last window event
constexpr int Q_VTHUMB = 6;        // 6..8: that window's vertical thumb
constexpr int Q_HTHUMB = 9;        // 9..11: its horizontal thumb
constexpr int Q_FORM_OBJECT = 12;  // 12, 13: the current form object
constexpr int Q_CHOICE = 14;       // the last menu choice code
constexpr int Q_HOTKEY = 19;       // the last hot-key id (then cleared)
constexpr int Q_ZONE_A = 21;       // zone index of the last press in table A
constexpr int Q_ZONE_B = 22;       // ... in table B
constexpr int Q_ZONE_A_RELEASE = 23, Q_ZONE_B_RELEASE = 24;  // ... of the last release
constexpr int Q_BUTTON_OBJECT = 30;  // 30..35: object of the last scroll-bar object event

}  // namespace tui
