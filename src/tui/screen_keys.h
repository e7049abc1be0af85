// Terminal input to DOS keys: the byte streams that Linux terminals send for
// keys and mouse reports, decoded into screen::Key values and mouse reports.
//
// What arrives for a key depends on the terminal, so the decoder accepts every
// common form at once rather than trusting one terminfo entry:
//
//   key          xterm, tmux, kitty      screen / rxvt        Linux console
//   Up..Left     CSI A..D, SS3 A..D      SS3 A..D, CSI A..D   CSI A..D
//   Ctrl-Left    CSI 1;5D                rxvt: SS3 d          (same as Left; the
//                                                             backend adds Ctrl
//                                                             from the console's
//                                                             shift state)
//   Home / End   CSI H / CSI F, SS3 H/F  CSI 1~ / CSI 4~,     CSI 1~ / CSI 4~
//                                        rxvt CSI 7~ / CSI 8~
//   Ctrl-Home    CSI 1;5H                rxvt CSI 7^          -
//   PgUp / PgDn  CSI 5~ / CSI 6~ (Ctrl: CSI 5;5~, rxvt CSI 5^)
//   Ins / Del    CSI 2~ / CSI 3~
//   F1..F4       SS3 P..S, CSI 1;mP..S   CSI 11~..14~         CSI [A..CSI [D
//   F5           CSI 15~                 CSI 15~              CSI [E
//   F6..F12      CSI 17~..21~, 23~, 24~
//   Shift-Tab    CSI Z
//   Alt-x        ESC x (meta sends escape), or x with bit 7 set (8-bit meta)
//   mouse        CSI < b;col;row M (press, drag, motion) / m (release)
//   wheel        CSI < 64;col;row M (up) / 65 (down): the keys WHEEL_UP/DOWN
//   paste        CSI 200 ~ text CSI 201 ~ (bracketed paste, mode 2004)
//
// An ESC with nothing after it is the Esc key, but only once the terminal has
// had time to send the rest of a sequence: the decoder leaves a trailing ESC
// (or any unfinished sequence) unconsumed until it is told no more is coming.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen.h"

namespace tui::keys {

// One decoded input: a key, a mouse report, or a typed character that code
// page 437 cannot store (€, ő, an emoji, an em dash): no key, and the backend
// beeps for it, so that it does not vanish without a word.
struct Input {
  bool isMouse = false;
  bool refused = false;
  screen::Key key;
  screen::MouseReport mouse;
  bool operator==(const Input&) const = default;
};

// A sequence that the terminal's own description names (terminfo), tried
// before the built-in forms.
struct ExtraSequence {
  std::string bytes;
  screen::Key key;
};

// What the decoder carries from one call to the next: whether the bytes are
// inside a bracketed paste. Pasted text arrives as typed characters only: a
// line break or tab becomes a blank (it must never act as Enter or move the
// focus) and other control characters are dropped.
struct DecodeState {
  bool pasting = false;
};

// Decodes `bytes` into `out`. Returns the number of bytes consumed; bytes left
// over are the start of a sequence that may still be completing. With
// `complete` set (the terminal has been quiet for the escape delay) everything
// is consumed: a trailing ESC becomes Esc, an unfinished sequence gives Esc and
// then its bytes as keys. Without a `state` the paste brackets are dropped and
// what they hold decodes as keys.
std::size_t Decode(std::string_view bytes, bool complete, std::vector<Input>& out,
                   const std::vector<ExtraSequence>* extra = nullptr, DecodeState* state = nullptr);

// The Alt scan code of a letter, digit, '-' or '=' (either case); 0 if none.
std::uint8_t AltScan(char c);
// The reverse: the upper-case letter, digit, '-' or '=' of an Alt scan code;
// 0 if none.
char AltLetter(std::uint8_t scan);

// Key with the Ctrl modifier applied to a cursor key (Left -> Ctrl-Left
// ...); the key unchanged when it has no Ctrl form.
screen::Key WithCtrl(screen::Key key);

// A key as a keyboard with its own key events (the desktop window) gives it,
// under the BIOS shift bits held: function key n (1..12) in its Shift, Ctrl
// or Alt form, and a cursor or editing key (HOME ... DEL) in its Ctrl or Alt
// form; the same codes the terminal's sequences decode to.
screen::Key FunctionKeyHeld(int n, std::uint8_t shift);
screen::Key CursorKeyHeld(std::uint8_t scan, std::uint8_t shift);

}  // namespace tui::keys
