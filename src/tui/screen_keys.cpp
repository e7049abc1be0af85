// Decoder of terminal input into DOS keys and mouse reports (see screen_keys.h
// for the forms each terminal sends).
#include "screen_keys.h"

#include <algorithm>

#include "cp437.h"

namespace tui::keys {
namespace {

using screen::Key;
using screen::MouseAction;
using screen::MouseButton;

constexpr char ESC = 0x1B;

// DOS scan codes of the keys the terminal can send.
enum : std::uint8_t {
  HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80, PGDN = 81,
  INS = 82, DEL = 83, SHIFT_TAB = 15, F1 = 59, F11 = 133, F12 = 134
};

// Modifiers as xterm numbers them in "CSI 1;m X": m - 1 is a bit set.
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4;

Key Ext(std::uint8_t scan, std::uint8_t shift = 0) { return Key{0, scan, shift}; }
Key Char(std::uint8_t ch, std::uint8_t shift = 0) { return Key{ch, 0, shift}; }

bool IsCursorKey(std::uint8_t scan) {
  return scan == HOME || scan == UP || scan == PGUP || scan == LEFT || scan == RIGHT ||
         scan == END || scan == DOWN || scan == PGDN || scan == INS || scan == DEL;
}

// An enhanced keyboard's Alt forms of the cursor keys.
std::uint8_t AltCursor(std::uint8_t scan) {
  switch (scan) {
    case HOME: return 151;
    case UP: return 152;
    case PGUP: return 153;
    case LEFT: return 155;
    case RIGHT: return 157;
    case END: return 159;
    case DOWN: return 160;
    case PGDN: return 161;
    case INS: return 162;
    case DEL: return 163;
    default: return scan;
  }
}

// Function key n (1..12) under modifiers, as the BIOS codes them.
Key FunctionKey(int n, int mods) {
  std::uint8_t shift = 0;
  if (mods & MOD_SHIFT) shift |= screen::SHIFT_LEFT;
  if (mods & MOD_CTRL) shift |= screen::SHIFT_CTRL;
  if (mods & MOD_ALT) shift |= screen::SHIFT_ALT;
  if (n <= 10) {
    int base = F1 - 1;  // F1..F10 = 59..68
    if (mods & MOD_ALT) base = 103;  // Alt-F1 = 104
    else if (mods & MOD_CTRL) base = 93;  // Ctrl-F1 = 94
    else if (mods & MOD_SHIFT) base = 83;  // Shift-F1 = 84
    return Ext(std::uint8_t(base + n), shift);
  }
  int base = F11;  // F11 133, F12 134
  if (mods & MOD_ALT) base = 139;
  else if (mods & MOD_CTRL) base = 137;
  else if (mods & MOD_SHIFT) base = 135;
  return Ext(std::uint8_t(base + n - 11), shift);
}

// A cursor or editing key under modifiers.
Key CursorKey(std::uint8_t scan, int mods) {
  std::uint8_t shift = (mods & MOD_SHIFT) ? screen::SHIFT_LEFT : 0;
  if (mods & MOD_CTRL) {
    Key k = WithCtrl(Ext(scan));
    k.shift |= shift;
    return k;
  }
  if (mods & MOD_ALT) return Ext(AltCursor(scan), std::uint8_t(shift | screen::SHIFT_ALT));
  return Ext(scan, shift);
}

// The key of "CSI n ~" (n = 1..24), 0 scan when unknown.
Key TildeKey(int n, int mods) {
  switch (n) {
    case 1: case 7: return CursorKey(HOME, mods);
    case 2: return CursorKey(INS, mods);
    case 3: return CursorKey(DEL, mods);
    case 4: case 8: return CursorKey(END, mods);
    case 5: return CursorKey(PGUP, mods);
    case 6: return CursorKey(PGDN, mods);
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11, mods);
    case 23: case 24: return FunctionKey(n - 12, mods);
    default: return Key{};
  }
}

// The key of a final letter shared by CSI and SS3 forms; 0 scan when unknown.
Key LetterKey(char final, int mods) {
  switch (final) {
    case 'A': return CursorKey(UP, mods);
    case 'B': return CursorKey(DOWN, mods);
    case 'C': return CursorKey(RIGHT, mods);
    case 'D': return CursorKey(LEFT, mods);
    case 'H': return CursorKey(HOME, mods);
    case 'F': return CursorKey(END, mods);
    case 'P': return FunctionKey(1, mods);
    case 'Q': return FunctionKey(2, mods);
    case 'R': return FunctionKey(3, mods);
    case 'S': return FunctionKey(4, mods);
    // rxvt: lower-case arrows are Shift (CSI) or Ctrl (SS3) arrows; the caller
    // passes the modifier.
    case 'a': return CursorKey(UP, mods);
    case 'b': return CursorKey(DOWN, mods);
    case 'c': return CursorKey(RIGHT, mods);
    case 'd': return CursorKey(LEFT, mods);
    default: return Key{};
  }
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
      if (csi.count <= 8) csi.params[csi.count - 1] = std::min(csi.params[csi.count - 1] * 10 + (c - '0'), 99999);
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
// 3 none; 32 motion; 64 wheel.
bool MouseInput(int b, bool release, int col, int row, Input& in) {
  if (b & 64) return false;  // wheel: the screens have no use for it
  in.isMouse = true;
  int btn = b & 3;
  MouseButton button = btn == 0   ? MouseButton::Left
                       : btn == 1 ? MouseButton::Middle
                       : btn == 2 ? MouseButton::Right
                                  : MouseButton::None;
  if (release) in.mouse.action = MouseAction::Release;
  else if (b & 32) in.mouse.action = MouseAction::Move;
  else in.mouse.action = MouseAction::Press;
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
  if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { need = 2; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { need = 3; cp = c & 0x07; }
  else return -1;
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
  if (c == 0x7F || c == 0x08) in.key = Char(8);          // both Backspace forms
  else if (c == 0) in.key = Ext(3);                      // Ctrl-@ / Ctrl-Space
  else in.key = Char(c);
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

// Decodes an escape sequence at s[0] == ESC. Returns bytes used, 0 when it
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

  if (s.size() < 2) {
    if (!complete) return 0;
    PushKey(Char(27), out);
    return 1;
  }
  char c = s[1];

  if (c == '[') {
    std::string_view body = s.substr(2);
    // Linux console F1..F5: "ESC [ [ A".."ESC [ [ E".
    if (!body.empty() && body[0] == '[') {
      if (body.size() < 2) {
        if (!complete) return 0;
      } else if (body[1] >= 'A' && body[1] <= 'E') {
        PushKey(FunctionKey(body[1] - 'A' + 1, 0), out);
        return 4;
      }
      PushKey(Char(27), out);
      return 1;
    }
    // X10 mouse: "ESC [ M" and three bytes, each value + 32.
    if (!body.empty() && body[0] == 'M') {
      if (body.size() < 4) {
        if (!complete) return 0;
        PushKey(Char(27), out);
        return 1;
      }
      int b = static_cast<unsigned char>(body[1]) - 32;
      int col = static_cast<unsigned char>(body[2]) - 32;
      int row = static_cast<unsigned char>(body[3]) - 32;
      // X10 reports say only that some button went up (low bits 3).
      Input in;
      if (MouseInput(b, (b & 3) == 3 && !(b & 32), col, row, in)) out.push_back(in);
      return 6;
    }
    Csi csi;
    std::size_t len = 0;
    Parse p = ParseCsi(body, csi, len);
    if (p == Parse::Incomplete) {
      if (!complete) return 0;
      PushKey(Char(27), out);  // an unfinished sequence: Esc, then its bytes as keys
      return 1;
    }
    if (p == Parse::Broken) return 2 + len;  // dropped; the next byte starts afresh
    std::size_t used = 2 + len;
    if (csi.marker == '<') {
      if (csi.final == 'M' || csi.final == 'm') {
        Input in;
        if (csi.count >= 3 &&
            MouseInput(csi.params[0], csi.final == 'm', csi.params[1], csi.params[2], in))
          out.push_back(in);
      }
      return used;
    }
    if (csi.marker != 0 || csi.intermediate != 0) return used;  // replies we did not ask about
    int mods = csi.count >= 2 ? std::max(csi.Param(1, 1) - 1, 0) : 0;
    Key k;
    switch (csi.final) {
      case '~': k = TildeKey(csi.Param(0, 0), mods); break;
      case '^': k = TildeKey(csi.Param(0, 0), MOD_CTRL); break;
      case '$': k = TildeKey(csi.Param(0, 0), MOD_SHIFT); break;
      case '@': k = TildeKey(csi.Param(0, 0), MOD_CTRL | MOD_SHIFT); break;
      case 'Z': k = Ext(SHIFT_TAB, screen::SHIFT_LEFT); break;
      case 'a': case 'b': case 'c': case 'd': k = LetterKey(csi.final, MOD_SHIFT); break;
      default: k = LetterKey(csi.final, mods); break;
    }
    if (Known(k)) PushKey(k, out);
    return used;
  }

  if (c == 'O') {
    if (s.size() < 3) {
      if (!complete) return 0;
      PushKey(Ext(AltScan('O'), screen::SHIFT_ALT), out);  // Alt-O, nothing followed
      return 2;
    }
    // Some terminals put the modifier in the SS3 form: "ESC O 5 A".
    std::size_t i = 2;
    int mods = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
      mods = std::min(mods * 10 + (s[i++] - '0'), 99999);  // a pasted digit run cannot overflow
    if (i >= s.size()) {
      if (!complete) return 0;
      PushKey(Ext(AltScan('O'), screen::SHIFT_ALT), out);
      return 2;
    }
    mods = mods > 0 ? mods - 1 : 0;
    char f = s[i];
    Key k;
    if (f >= 'a' && f <= 'd') k = LetterKey(f, MOD_CTRL);  // rxvt Ctrl arrows
    else if (f == 'M') k = Char(13);                       // keypad Enter
    else if (f >= 'p' && f <= 'y') k = Char(std::uint8_t('0' + (f - 'p')));  // keypad digits
    else if (f == 'j') k = Char('*');
    else if (f == 'k') k = Char('+');
    else if (f == 'l') k = Char(',');
    else if (f == 'm') k = Char('-');
    else if (f == 'n') k = Char('.');
    else if (f == 'o') k = Char('/');
    else k = LetterKey(f, mods);
    if (Known(k)) {
      PushKey(k, out);
      return i + 1;
    }
    // Not a key form: the user typed Alt-O and then something else.
    PushKey(Ext(AltScan('O'), screen::SHIFT_ALT), out);
    return 2;
  }

  std::uint8_t alt = AltScan(c);
  if (alt != 0) {
    PushKey(Ext(alt, screen::SHIFT_ALT), out);
    return 2;
  }
  // ESC followed by anything else (another ESC, a control key, a character
  // with no Alt form) is an Esc key of its own.
  PushKey(Char(27), out);
  return 1;
}

}  // namespace

namespace {
constexpr char ALT_LETTERS[] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
constexpr std::uint8_t ALT_SCANS[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
                                      16,  17,  18,  19,  20,  21,  22,  23,  24,  25,
                                      30,  31,  32,  33,  34,  35,  36,  37,  38,  44,
                                      45,  46,  47,  48,  49,  50,  130, 131};
}  // namespace

std::uint8_t AltScan(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 32);
  for (int i = 0; ALT_LETTERS[i]; ++i)
    if (ALT_LETTERS[i] == c) return ALT_SCANS[i];
  return 0;
}

char AltLetter(std::uint8_t scan) {
  for (int i = 0; ALT_LETTERS[i]; ++i)
    if (ALT_SCANS[i] == scan) return ALT_LETTERS[i];
  return 0;
}

Key WithCtrl(Key key) {
  if (key.ch != 0 || !IsCursorKey(key.scan)) return key;
  std::uint8_t scan = key.scan;
  switch (key.scan) {
    case LEFT: scan = 115; break;
    case RIGHT: scan = 116; break;
    case END: scan = 117; break;
    case PGDN: scan = 118; break;
    case HOME: scan = 119; break;
    case PGUP: scan = 132; break;
    case UP: scan = 141; break;
    case DOWN: scan = 145; break;
    case INS: scan = 146; break;
    case DEL: scan = 147; break;
    default: break;
  }
  return Ext(scan, std::uint8_t(key.shift | screen::SHIFT_CTRL));
}

std::size_t Decode(std::string_view bytes, bool complete, std::vector<Input>& out,
                   const std::vector<ExtraSequence>* extra) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view s = bytes.substr(pos);
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == static_cast<unsigned char>(ESC)) {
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
      std::uint8_t ch = cp437::FromUnicode(cp);
      if (ch != 0) PushKey(Char(ch), out);  // characters without a CP437 form are dropped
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
