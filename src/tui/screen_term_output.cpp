// Encoder of screen frames into terminal output (see screen_term_output.h).
#include "screen_term_output.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"

namespace tui::term {
namespace {

using screen::Cell;
using screen::COLS;
using screen::ROWS;

// DOS colour numbers (black, blue, green, cyan, red, magenta, brown, grey) in
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Both parameters default to 1 in the CUP sequence, so the top left corner is sent as the shorter
// "ESC [ H".
void MoveTo(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 1 || col != 1) {
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, col);
  }
  out += 'H';
}

// Monochrome rendering of an attribute: the same four looks a monochrome
// adapter has (normal, intense, underline, reverse), plus blink.
std::string MonoParams(int attr) {
  // Starting from a reset makes each string complete in itself, so it never depends on the
  // attribute before. Any background but black wins over underline: 0x1F gives "0;1;7", 0x01 gives
  // "0;4".
  std::string p = "0";
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  if (attr & 0x08) p += ";1";
  if (bg != 0)
    p += ";7";
  else if ((fg & 0x07) == 0x01)
    p += ";4";
  if (attr & 0x80) p += ";5";
  return p;
}

// The 256-colour palette past its first 16: a 6 x 6 x 6 cube of these levels,
// then 24 greys from 8 to 238.
constexpr int CUBE[6] = {0, 95, 135, 175, 215, 255};

Rgb PaletteColour(int index) {
  if (index >= 232) {
    int v = 8 + 10 * (index - 232);
    return {v, v, v};
  }
  int i = index - 16;
  return {CUBE[i / 36], CUBE[i / 6 % 6], CUBE[i % 6]};
}

int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// fg (38) or bg (48) in the text screen's own colour.
void AddScreenColour(std::string& p, int which, int colour, ColourMode mode) {
  Rgb c = ScreenColour(colour);
  if (!p.empty()) p += ';';
  AppendNumber(p, which);
  if (mode == ColourMode::Direct) {
    p += ";2;";
    AppendNumber(p, c.r);
    p += ';';
    AppendNumber(p, c.g);
    p += ';';
    AppendNumber(p, c.b);
  } else {
    p += ";5;";
    AppendNumber(p, Nearest256(c));
  }
}

void AppendCell(std::string& out, Cell c) {
  cp437::AppendUtf8(out, cp437::ToUnicode(screen::CellChar(c)));
}

}  // namespace

ColourMode ChooseColourMode(bool noColour, int terminfoColours, bool linuxConsole,
                            const char* colorterm) {
  if (noColour || terminfoColours < 8) return ColourMode::Mono;
  if (linuxConsole) return ColourMode::BoldBright;
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::Direct;
  return terminfoColours >= 256 ? ColourMode::Indexed256 : ColourMode::Ansi16;
}

Rgb ScreenColour(int n) {
  // Each of red, green and blue is 2/3 of full for the dim colours, with a
  // third added for the bright ones; brown is the exception, its green halved.
  static constexpr Rgb COLOURS[16] = {
      {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  return COLOURS[n & 15];
}

int Nearest256(Rgb c) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (Distance(PaletteColour(i), c) < Distance(PaletteColour(best), c)) best = i;
  return best;
}

std::string Sgr(int attr, int previous, ColourMode mode) {
  if (attr == previous) return {};
  if (mode == ColourMode::Mono) {
    if (previous >= 0 && MonoParams(attr) == MonoParams(previous)) return {};
    return "\x1b[" + MonoParams(attr) + "m";
  }
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool blink = attr & 0x80;
  std::string p;
  auto add = [&p](int n) {
    if (!p.empty()) p += ';';
    AppendNumber(p, n);
  };
  bool full = previous < 0;
  int pfg = previous & 0x0F, pbg = (previous >> 4) & 0x07;
  bool pblink = previous & 0x80;
  if (full) add(0);
  if (mode == ColourMode::Indexed256 || mode == ColourMode::Direct) {
    if (full || fg != pfg) AddScreenColour(p, 38, fg, mode);
    if (full || bg != pbg) AddScreenColour(p, 48, bg, mode);
  } else if (mode == ColourMode::BoldBright) {
    if (full ? (fg & 8) != 0 : (fg & 8) != (pfg & 8)) add((fg & 8) ? 1 : 22);
    if (full || (fg & 7) != (pfg & 7)) add(30 + ANSI[fg & 7]);
  } else if (full || fg != pfg) {
    add(fg < 8 ? 30 + ANSI[fg] : 90 + ANSI[fg - 8]);
  }
  if (mode != ColourMode::Indexed256 && mode != ColourMode::Direct && (full || bg != pbg))
    add(40 + ANSI[bg]);
  if (full ? blink : blink != pblink) add(blink ? 5 : 25);
  return "\x1b[" + p + "m";
}

namespace {

// The cursor after the cells: its shape, its place, shown or hidden.
void PlaceTerminalCursor(const Frame& frame, TerminalState& state, const OutputOptions& options,
                         std::string& out) {
  int shown = frame.cursorShown ? 1 : 0;
  if (shown) {
    int block = frame.cursorBlock ? 1 : 0;
    if (state.cursorBlock != block) {
      // An underline cursor is drawn in the terminal's cursor colour, which
      // can all but vanish on a blue field: the terminal gets a block either
      // way, steady for overwrite and blinking for insert and other objects.
      if (options.linuxCursorShape)
        out += block ? "\x1b[?6c" : "\x1b[?2c";
      else
        out += block ? "\x1b[2 q" : "\x1b[1 q";
      state.cursorBlock = block;
    }
    if (state.row != frame.cursorRow || state.col != frame.cursorCol) {
      MoveTo(out, frame.cursorRow, frame.cursorCol);
      state.row = frame.cursorRow;
      state.col = frame.cursorCol;
    }
  }
  if (state.cursorShown != shown) {
    out += shown ? "\x1b[?25h" : "\x1b[?25l";
    state.cursorShown = shown;
  }
}

}  // namespace

void EncodeFrame(const Frame& frame, TerminalState& state, const OutputOptions& options,
                 std::string& out) {
  std::array<Cell, ROWS * COLS> want;
  for (int i = 0; i < ROWS * COLS; ++i) want[i] = frame.cells[i];
  if (frame.pointerShown && frame.pointerRow >= 1 && frame.pointerRow <= ROWS &&
      frame.pointerCol >= 1 && frame.pointerCol <= COLS) {
    Cell& c = want[(frame.pointerRow - 1) * COLS + frame.pointerCol - 1];
    c = screen::MakeCell(screen::CellChar(c), std::uint8_t(screen::CellAttr(c) ^ 0x77));
  }

  bool hidCursor = false;
  for (int r = 1; r <= ROWS; ++r) {
    for (int col = 1; col <= COLS; ++col) {
      int i = (r - 1) * COLS + col - 1;
      if (state.valid && want[i] == state.shown[i]) continue;
      if (!hidCursor && state.cursorShown != 0) {
        // The cursor would otherwise be seen running over the changes.
        out += "\x1b[?25l";
        state.cursorShown = 0;
      }
      hidCursor = true;
      if (state.row != r || state.col != col) {
        int gap = col - state.col;
        if (state.row == r && gap > 0 && gap <= 3) {
          // A short gap of unchanged cells in the current colour is cheaper
          // written again than skipped.
          bool rewrite = true;
          for (int k = i - gap; k < i; ++k)
            if (screen::CellAttr(want[k]) != state.attr || screen::CellChar(want[k]) < 0x20 ||
                screen::CellChar(want[k]) >= 0x7F)
              rewrite = false;
          if (rewrite) {
            for (int k = i - gap; k < i; ++k) AppendCell(out, want[k]);
          } else if (gap == 1) {
            out += "\x1b[C";
          } else {
            out += "\x1b[" + std::to_string(gap) + "C";
          }
        } else {
          MoveTo(out, r, col);
        }
      }
      int attr = screen::CellAttr(want[i]);
      std::string sgr = Sgr(attr, state.attr, options.colour);
      out += sgr;
      state.attr = attr;
      AppendCell(out, want[i]);
      state.shown[i] = want[i];
      state.row = r;
      // With autowrap off the cursor stays on the last column; where it is
      // then is not worth guessing.
      state.col = col < COLS ? col + 1 : 0;
      if (state.col == 0) state.row = 0;
    }
  }
  state.valid = true;
  PlaceTerminalCursor(frame, state, options, out);
}

std::string PaintMargin(int cols, int rows, ColourMode mode) {
  if (cols <= COLS && rows <= ROWS) return {};
  std::string out = Sgr(0x07, -1, mode);
  if (cols > COLS) {
    const std::string blanks(std::size_t(cols - COLS), ' ');
    for (int r = 1; r <= std::min(rows, ROWS); ++r) {
      MoveTo(out, r, COLS + 1);
      out += blanks;
    }
  }
  const std::string line(std::size_t(cols), ' ');
  for (int r = ROWS + 1; r <= rows; ++r) {
    MoveTo(out, r, 1);
    out += line;
  }
  return out;
}

std::vector<std::string> WrapWords(const std::string& text, int width) {
  const std::size_t w = std::size_t(std::max(width, 1));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + w);
    if (end < text.size()) {
      // The search includes the character just past the line, so a word that fits exactly stays
      // whole: "hello world" at width 5 gives "hello" and "world".
      const std::size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > start) end = space;
    }
    std::size_t last = end;
    while (last > start && text[last - 1] == ' ') --last;
    lines.push_back(text.substr(start, last - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}

std::string SizeNotice(int cols, int rows, bool asking) {
  // Short enough for one line of a 60-column terminal, the way out included;
  // narrower ones get it wrapped.
  std::string text = "Creelbox needs 80 x 25; this is " + std::to_string(cols) + " x " +
                     std::to_string(rows) + ".";
  if (!asking) text += " Ctrl+Q quits.";
  std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  auto lines = WrapWords(text, cols);
  // The way out, as the main screen's Esc gives it: a key, then the question.
  if (asking) {
    const auto more = WrapWords("Are you sure you want to quit? Y = Yes, any other key = No", cols);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  for (std::size_t line = 0; line < lines.size() && line < std::size_t(std::max(rows, 1)); ++line) {
    if (line > 0) out += "\r\n";
    out += lines[line];
  }
  return out;
}

}  // namespace tui::term
