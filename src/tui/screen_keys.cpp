// Decoder of terminal input into DOS keys and mouse reports (see screen_keys.h
// for the forms each terminal sends).
#include "screen_keys.h"

#include <algorithm>

#include "cp437.h"
#include "tui_keys.h"

namespace tui::keys {

// The scan codes that keys decode to, by name (tui_keys.h).
using namespace tui::scan;

namespace {

using screen::Key;
using screen::MouseAction;
using screen::MouseButton;

constexpr char ESC_BYTE = 0x1B;

// Bracketed paste: "CSI 200 ~" opens the pasted text, "CSI 201 ~" closes it.
constexpr std::string_view PASTE_BEGINS = "\x1b[200~";
constexpr std::string_view PASTE_ENDS = "\x1b[201~";

// Modifiers as xterm numbers them in "CSI 1;m X": m - 1 is a bit set.
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4;

Key Ext(std::uint8_t scanCode, std::uint8_t shift = 0) { return Key{0, scanCode, shift}; }
Key Char(std::uint8_t ch, std::uint8_t shift = 0) { return Key{ch, 0, shift}; }

// The cursor and editing keys with their Ctrl and Alt forms.
struct CursorForms {
  std::uint8_t plain, ctrl, alt;
};
constexpr CursorForms CURSOR_KEYS[] = {{HOME, CTRL_HOME, ALT_HOME},    {UP, CTRL_UP, ALT_UP},
                                       {PGUP, CTRL_PGUP, ALT_PGUP},    {LEFT, CTRL_LEFT, ALT_LEFT},
                                       {RIGHT, CTRL_RIGHT, ALT_RIGHT}, {END, CTRL_END, ALT_END},
                                       {DOWN, CTRL_DOWN, ALT_DOWN},    {PGDN, CTRL_PGDN, ALT_PGDN},
                                       {INS, CTRL_INS, ALT_INS},       {DEL, CTRL_DEL, ALT_DEL}};

const CursorForms* CursorKeyForms(std::uint8_t scanCode) {
  for (const CursorForms& f : CURSOR_KEYS)
    if (f.plain == scanCode) return &f;
  return nullptr;
}

// Function key n (1..12) under modifiers, as the BIOS codes them.
Key FunctionKey(int n, int mods) {
  std::uint8_t shift = 0;
  if (mods & MOD_SHIFT) shift |= screen::SHIFT_LEFT;
  if (mods & MOD_CTRL) shift |= screen::SHIFT_CTRL;
  if (mods & MOD_ALT) shift |= screen::SHIFT_ALT;
  // Alt wins over Ctrl, Ctrl over Shift.
  if (n <= 10) {
    const std::uint8_t first = (mods & MOD_ALT)     ? ALT_F1
                               : (mods & MOD_CTRL)  ? CTRL_F1
                               : (mods & MOD_SHIFT) ? SHIFT_F1
                                                    : F1;
    return Ext(std::uint8_t(first + n - 1), shift);
  }
  const std::uint8_t first = (mods & MOD_ALT)     ? ALT_F11
                             : (mods & MOD_CTRL)  ? CTRL_F11
                             : (mods & MOD_SHIFT) ? SHIFT_F11
                                                  : F11;
  return Ext(std::uint8_t(first + n - 11), shift);
}

// A cursor or editing key under modifiers.
Key CursorKey(std::uint8_t scan, int mods) {
  std::uint8_t shift = (mods & MOD_SHIFT) ? screen::SHIFT_LEFT : 0;
  if (mods & MOD_CTRL) {
    Key k = WithCtrl(Ext(scan));
    k.shift |= shift;
    return k;
  }
  if (mods & MOD_ALT) {
    const CursorForms* forms = CursorKeyForms(scan);
    return Ext(forms ? forms->alt : scan, std::uint8_t(shift | screen::SHIFT_ALT));
  }
  return Ext(scan, shift);
}

// What a sequence names: a cursor key (its scan code) or function key n.
struct KeyForm {
  int code;  // the number of "CSI n ~", or the final letter
  std::uint8_t cursor;
  int function;
};
Key FormKey(const KeyForm& f, int mods) {
  return f.cursor ? CursorKey(f.cursor, mods) : FunctionKey(f.function, mods);
}
template <std::size_t N>
Key LookUpForm(const KeyForm (&forms)[N], int code, int mods) {
  for (const KeyForm& f : forms)
    if (f.code == code) return FormKey(f, mods);
  return Key{};
}

// "CSI n ~" (rxvt: also ^ $ @ in place of ~).
constexpr KeyForm TILDE_KEYS[] = {
    {1, HOME, 0}, {7, HOME, 0}, {2, INS, 0}, {3, DEL, 0}, {4, END, 0}, {8, END, 0}, {5, PGUP, 0},
    {6, PGDN, 0}, {11, 0, 1},   {12, 0, 2},  {13, 0, 3},  {14, 0, 4},  {15, 0, 5},  {17, 0, 6},
    {18, 0, 7},   {19, 0, 8},   {20, 0, 9},  {21, 0, 10}, {23, 0, 11}, {24, 0, 12}};

// The final letter shared by CSI and SS3 forms. rxvt: the lower-case arrows
// are Shift (CSI) or Ctrl (SS3) arrows; the caller passes the modifier.
constexpr KeyForm LETTER_KEYS[] = {{'A', UP, 0},    {'B', DOWN, 0}, {'C', RIGHT, 0}, {'D', LEFT, 0},
                                   {'H', HOME, 0},  {'F', END, 0},  {'P', 0, 1},     {'Q', 0, 2},
                                   {'R', 0, 3},     {'S', 0, 4},    {'a', UP, 0},    {'b', DOWN, 0},
                                   {'c', RIGHT, 0}, {'d', LEFT, 0}};

// The key of "CSI n ~" (n = 1..24), 0 scan when unknown.
Key TildeKey(int n, int mods) { return LookUpForm(TILDE_KEYS, n, mods); }

// The key of a final letter; 0 scan when unknown.
Key LetterKey(char final, int mods) { return LookUpForm(LETTER_KEYS, final, mods); }

// rxvt's arrows under Shift ("CSI a".."CSI d") and Ctrl ("SS3 a".."SS3 d").
bool RxvtArrow(char final) { return final >= 'a' && final <= 'd'; }

// The modifiers that rxvt puts in the final byte of a "CSI n" key form in
// place of "~"; -1 when the final byte is not one of them.
int TildeFinalMods(char final) {
  switch (final) {
    case '^':
      return MOD_CTRL;
    case '$':
      return MOD_SHIFT;
    case '@':
      return MOD_CTRL | MOD_SHIFT;
    default:
      return -1;
  }
}

// The keypad in application mode: "SS3 x" gives the character of the key.
constexpr std::string_view KEYPAD_FINALS = "Mjklmnopqrstuvwxy";
constexpr std::string_view KEYPAD_CHARS = "\r*+,-./0123456789";
std::uint8_t KeypadChar(char final) {
  std::size_t i = KEYPAD_FINALS.find(final);
  return i == std::string_view::npos ? 0 : std::uint8_t(KEYPAD_CHARS[i]);
}

bool Known(const Key& k) { return k.ch != 0 || k.scan != 0; }

// Parameters of a CSI sequence: numbers separated by ';' (':' sub-parameters
// are skipped), an optional private marker ('<', '?', ...).
struct Csi {
  char marker = 0;
  int params[8] = {};
  int count = 0;
  char intermediate = 0;
  char final = 0;
  int Param(int i, int dflt) const { return i < count && params[i] > 0 ? params[i] : dflt; }
};

enum class Parse { Done, Incomplete, Broken };

// Parses a CSI body starting after "ESC [". `len` receives the bytes used
// (from the start of the body).
Parse ParseCsi(std::string_view s, Csi& csi, std::size_t& len) {
  std::size_t i = 0;
  if (i < s.size() && s[i] >= 0x3C && s[i] <= 0x3F) csi.marker = s[i++];
  bool inNumber = false, subParam = false;
  for (; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') {
      if (subParam) continue;
      if (!inNumber) {
        if (csi.count < 8) csi.params[csi.count] = 0;
        ++csi.count;
        inNumber = true;
      }
      if (csi.count <= 8)
        csi.params[csi.count - 1] = std::min(csi.params[csi.count - 1] * 10 + (c - '0'), 99999);
    } else if (c == ';') {
      if (!inNumber) {
        if (csi.count < 8) csi.params[csi.count] = 0;
        ++csi.count;
      }
      inNumber = false;
      subParam = false;
    } else if (c == ':') {
      subParam = true;
    } else if (c == '$') {
      // rxvt's Shift forms end in '$' ("CSI 5$"); nothing else we read uses it
      // as an intermediate.
      csi.final = '$';
      len = i + 1;
      csi.count = std::min(csi.count, 8);
      return Parse::Done;
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.intermediate = char(c);
    } else if (c >= 0x40 && c <= 0x7E) {
      csi.final = char(c);
      len = i + 1;
      csi.count = std::min(csi.count, 8);
      return Parse::Done;
    } else {
      len = i;
      return Parse::Broken;
    }
  }
  return Parse::Incomplete;
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// SGR (1006) and X10 mouse buttons: low two bits 0 left, 1 middle, 2 right,
// 3 none; 32 motion; 64 wheel (low bits 0 up, 1 down, 2 and 3 sideways).
bool MouseInput(int b, bool release, int col, int row, Input& in) {
  if (b & 64) {
    // A notch is a key for the screen in front; sideways notches and the
    // release that some terminals report after a notch mean nothing.
    if (release || (b & 3) > 1) return false;
    in.key = Ext((b & 3) == 0 ? WHEEL_UP : WHEEL_DOWN);
    return true;
  }
  in.isMouse = true;
  int btn = b & 3;
  MouseButton button = btn == 0   ? MouseButton::Left
                       : btn == 1 ? MouseButton::Middle
                       : btn == 2 ? MouseButton::Right
                                  : MouseButton::None;
  if (release)
    in.mouse.action = MouseAction::Release;
  else if (b & 32)
    in.mouse.action = MouseAction::Move;
  else
    in.mouse.action = MouseAction::Press;
  in.mouse.button = button;
  // A larger terminal can report cells outside the 80 x 25 screen; the nearest
  // screen cell keeps a drag or a release from being lost.
  in.mouse.row = Clamp(row, 1, screen::ROWS);
  in.mouse.col = Clamp(col, 1, screen::COLS);
  return true;
}

// Decodes one UTF-8 character at s[0] (a byte >= 0x80). Returns bytes used,
// 0 when more bytes are needed, -1 when it is not UTF-8.
int Utf8(std::string_view s, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  int need;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    cp = c & 0x07;
  } else
    return -1;
  for (int i = 1; i <= need; ++i) {
    if (std::size_t(i) >= s.size()) return 0;
    unsigned char d = static_cast<unsigned char>(s[i]);
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  return need + 1;
}

// A single byte that is not part of a sequence.
void PlainByte(unsigned char c, std::vector<Input>& out) {
  Input in;
  if (c == key::DEL_CHAR || c == key::BACKSPACE)
    in.key = Char(key::BACKSPACE);  // both forms
  else if (c == 0)
    in.key = Ext(CTRL_AT);  // Ctrl-@ / Ctrl-Space
  else
    in.key = Char(c);
  out.push_back(in);
}

void PushKey(const Key& k, std::vector<Input>& out) {
  Input in;
  in.key = k;
  out.push_back(in);
}

// Longest terminfo sequence at the start of s: bytes matched, 0 none, -1 when
// s is a proper prefix of one (wait for more).
int MatchExtra(std::string_view s, const std::vector<ExtraSequence>* extra, Key& key) {
  if (!extra) return 0;
  int best = 0;
  bool prefix = false;
  for (const auto& e : *extra) {
    if (e.bytes.size() < 2) continue;
    if (s.size() >= e.bytes.size()) {
      if (s.substr(0, e.bytes.size()) == e.bytes && int(e.bytes.size()) > best) {
        best = int(e.bytes.size());
        key = e.key;
      }
    } else if (e.bytes.compare(0, s.size(), s) == 0) {
      prefix = true;
    }
  }
  if (best == 0 && prefix) return -1;
  return best;
}

// ---- the escape sequences, one parser per family ----
// Each parser reads a sequence at s[0] == ESC and returns the bytes used, or 0
// when the sequence may still be completing (only while !complete).

// An Esc key of its own: the ESC byte alone, or one that starts nothing known.
std::size_t LoneEsc(std::vector<Input>& out) {
  PushKey(Char(key::ESC), out);
  return 1;
}

// The Linux console's F1..F5: "ESC [ [ A" .. "ESC [ [ E".
std::size_t ConsoleFunctionKey(std::string_view s, bool complete, std::vector<Input>& out) {
  if (s.size() < 4) {
    if (!complete) return 0;
  } else if (s[3] >= 'A' && s[3] <= 'E') {
    PushKey(FunctionKey(s[3] - 'A' + 1, 0), out);
    return 4;
  }
  return LoneEsc(out);
}

// X10 mouse: "ESC [ M" and three bytes, each value + 32.
std::size_t X10Mouse(std::string_view s, bool complete, std::vector<Input>& out) {
  if (s.size() < 6) return complete ? LoneEsc(out) : 0;
  int b = static_cast<unsigned char>(s[3]) - 32;
  int col = static_cast<unsigned char>(s[4]) - 32;
  int row = static_cast<unsigned char>(s[5]) - 32;
  // X10 reports say only that some button went up (low bits 3).
  Input in;
  if (MouseInput(b, (b & 3) == 3 && !(b & 32), col, row, in)) out.push_back(in);
  return 6;
}

// SGR (1006) mouse: "ESC [ < b ; col ; row M" (press, move) or "... m" (release).
void SgrMouse(const Csi& csi, std::vector<Input>& out) {
  if (csi.final != 'M' && csi.final != 'm') return;
  Input in;
  if (csi.count >= 3 &&
      MouseInput(csi.params[0], csi.final == 'm', csi.params[1], csi.params[2], in))
    out.push_back(in);
}

// A key in CSI form: "ESC [ 1 ; 5 A", "ESC [ 5 ~", rxvt's "ESC [ 2 ^" ...
void CsiKey(const Csi& csi, std::vector<Input>& out) {
  int mods = csi.count >= 2 ? std::max(csi.Param(1, 1) - 1, 0) : 0;
  Key k;
  if (csi.final == '~')
    k = TildeKey(csi.Param(0, 0), mods);
  else if (TildeFinalMods(csi.final) >= 0)
    k = TildeKey(csi.Param(0, 0), TildeFinalMods(csi.final));
  else if (csi.final == 'Z')
    k = Ext(SHIFT_TAB, screen::SHIFT_LEFT);
  else
    k = LetterKey(csi.final, RxvtArrow(csi.final) ? MOD_SHIFT : mods);
  if (Known(k)) PushKey(k, out);
}

// "ESC [" and what follows: the console's function keys, the two mouse
// reports, or a CSI key.
std::size_t CsiSequence(std::string_view s, bool complete, std::vector<Input>& out) {
  if (s.size() > 2 && s[2] == '[') return ConsoleFunctionKey(s, complete, out);
  if (s.size() > 2 && s[2] == 'M') return X10Mouse(s, complete, out);
  Csi csi;
  std::size_t len = 0;
  Parse p = ParseCsi(s.substr(2), csi, len);
  if (p == Parse::Incomplete) {
    if (!complete) return 0;
    return LoneEsc(out);  // an unfinished sequence: Esc, then its bytes as keys
  }
  if (p == Parse::Broken) return 2 + len;  // dropped; the next byte starts afresh
  if (csi.marker == '<')
    SgrMouse(csi, out);
  else if (csi.marker == 0 && csi.intermediate == 0)
    CsiKey(csi, out);
  // other markers and intermediates: replies we did not ask about
  return 2 + len;
}

// "ESC O" and a key (SS3): arrows, keypad and F1..F4, some terminals with the
// modifier in it ("ESC O 5 A"). Anything else is Alt-O and then its bytes.
std::size_t Ss3Sequence(std::string_view s, bool complete, std::vector<Input>& out) {
  auto altO = [&]() {
    PushKey(Ext(AltScan('O'), screen::SHIFT_ALT), out);
    return std::size_t(2);
  };
  std::size_t i = 2;
  int mods = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9')
    mods = std::min(mods * 10 + (s[i++] - '0'), 99999);  // a pasted digit run cannot overflow
  if (i >= s.size()) return complete ? altO() : 0;       // Alt-O, nothing followed (yet)
  mods = mods > 0 ? mods - 1 : 0;
  char f = s[i];
  Key k;
  if (RxvtArrow(f))
    k = LetterKey(f, MOD_CTRL);
  else if (std::uint8_t ch = KeypadChar(f))
    k = Char(ch);
  else
    k = LetterKey(f, mods);
  if (!Known(k)) return altO();  // the user typed Alt-O and then something else
  PushKey(k, out);
  return i + 1;
}

// ESC and a character: its Alt key, or an Esc key of its own when it has no
// Alt form (another ESC, a control key).
std::size_t AltKey(std::string_view s, std::vector<Input>& out) {
  std::uint8_t alt = AltScan(s[1]);
  if (alt == 0) return LoneEsc(out);
  PushKey(Ext(alt, screen::SHIFT_ALT), out);
  return 2;
}

// Decodes an escape sequence at s[0] == ESC: a sequence of the terminal's own
// description first, then by the byte after ESC. Returns bytes used, 0 when it
// may still be completing.
std::size_t EscapeSequence(std::string_view s, bool complete, std::vector<Input>& out,
                           const std::vector<ExtraSequence>* extra) {
  Key key;
  int m = MatchExtra(s, extra, key);
  if (m > 0) {
    PushKey(key, out);
    return std::size_t(m);
  }
  if (m < 0 && !complete) return 0;
  if (s.size() < 2) return complete ? LoneEsc(out) : 0;
  switch (s[1]) {
    case '[':
      return CsiSequence(s, complete, out);
    case 'O':
      return Ss3Sequence(s, complete, out);
    default:
      return AltKey(s, out);
  }
}

// A typed or pasted character: its code page 437 key, or the refusal that
// the backend beeps for when the code page has no form for it.
void PushCharacter(char32_t cp, std::vector<Input>& out) {
  if (std::uint8_t ch = cp437::FromUnicode(cp)) {
    PushKey(Char(ch), out);
    return;
  }
  Input in;
  in.refused = true;
  out.push_back(in);
}

// Decodes pasted text at s[0] up to the end of the paste. Returns bytes used,
// 0 when what is left may be the start of the end of the paste.
std::size_t PastedText(std::string_view s, bool complete, std::vector<Input>& out,
                       DecodeState& state) {
  if (s.substr(0, PASTE_ENDS.size()) == PASTE_ENDS) {
    state.pasting = false;
    return PASTE_ENDS.size();
  }
  if (!complete && s.size() < PASTE_ENDS.size() && PASTE_ENDS.substr(0, s.size()) == s) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == '\r' && s.size() >= 2 && s[1] == '\n') {
    PushKey(Char(key::SPACE), out);  // one line break, one blank
    return 2;
  }
  if (c == '\r' && s.size() < 2 && !complete) return 0;
  if (c == '\r' || c == '\n' || c == key::TAB) {
    PushKey(Char(key::SPACE), out);
    return 1;
  }
  if (c < key::SPACE || c == key::DEL_CHAR) return 1;  // no control reaches a field from a paste
  if (c < 0x80) {
    PushKey(Char(c), out);
    return 1;
  }
  char32_t cp = 0;
  int used = Utf8(s, cp);
  if (used == 0 && !complete) return 0;
  if (used <= 0) return 1;
  PushCharacter(cp, out);
  return std::size_t(used);
}

}  // namespace

namespace {
// The keyboard's rows of Alt keys: each row's scan codes run on from its first.
struct AltRow {
  std::string_view letters;
  std::uint8_t first;
};
constexpr AltRow ALT_ROWS[] = {
    {"1234567890-=", ALT_1}, {"QWERTYUIOP", ALT_Q}, {"ASDFGHJKL", ALT_A}, {"ZXCVBNM", ALT_Z}};
}  // namespace

std::uint8_t AltScan(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 32);
  if (c == 0) return 0;
  for (const AltRow& row : ALT_ROWS)
    if (std::size_t i = row.letters.find(c); i != std::string_view::npos)
      return std::uint8_t(row.first + i);
  return 0;
}

char AltLetter(std::uint8_t scanCode) {
  for (const AltRow& row : ALT_ROWS)
    if (scanCode >= row.first && scanCode < row.first + row.letters.size())
      return row.letters[scanCode - row.first];
  return 0;
}

Key WithCtrl(Key key) {
  const CursorForms* forms = key.ch == 0 ? CursorKeyForms(key.scan) : nullptr;
  if (!forms) return key;
  return Ext(forms->ctrl, std::uint8_t(key.shift | screen::SHIFT_CTRL));
}

namespace {
int ModsOf(std::uint8_t shift) {
  return ((shift & (screen::SHIFT_LEFT | screen::SHIFT_RIGHT)) ? MOD_SHIFT : 0) |
         ((shift & screen::SHIFT_CTRL) ? MOD_CTRL : 0) |
         ((shift & screen::SHIFT_ALT) ? MOD_ALT : 0);
}
}  // namespace

Key FunctionKeyHeld(int n, std::uint8_t shift) {
  Key k = FunctionKey(n, ModsOf(shift));
  k.shift = shift;
  return k;
}
Key CursorKeyHeld(std::uint8_t scan, std::uint8_t shift) {
  Key k = CursorKey(scan, ModsOf(shift));
  k.shift |= shift;
  return k;
}

std::size_t Decode(std::string_view bytes, bool complete, std::vector<Input>& out,
                   const std::vector<ExtraSequence>* extra, DecodeState* state) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view s = bytes.substr(pos);
    if (state && state->pasting) {
      std::size_t used = PastedText(s, complete, out, *state);
      if (used == 0) break;
      pos += used;
      continue;
    }
    if (state && s.substr(0, PASTE_BEGINS.size()) == PASTE_BEGINS) {
      state->pasting = true;
      pos += PASTE_BEGINS.size();
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == static_cast<unsigned char>(ESC_BYTE)) {
      std::size_t used = EscapeSequence(s, complete, out, extra);
      if (used == 0) break;
      pos += used;
      continue;
    }
    if (c < 0x80) {
      PlainByte(c, out);
      ++pos;
      continue;
    }
    char32_t cp = 0;
    int used = Utf8(s, cp);
    if (used == 0 && !complete) break;
    if (used > 0) {
      PushCharacter(cp, out);
      pos += std::size_t(used);
      continue;
    }
    // Not UTF-8: a terminal that sets bit 7 for Meta instead of sending ESC.
    std::uint8_t alt = AltScan(char(c & 0x7F));
    if (alt != 0) PushKey(Ext(alt, screen::SHIFT_ALT), out);
    ++pos;
  }
  return pos;
}

}  // namespace tui::keys
