// Encoder of screen frames into terminal output (see screen_term_output.h).
#include "screen_term_output.h"

#include <algorithm>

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

void AppendCell(std::string& out, Cell c) {
  cp437::AppendUtf8(out, cp437::ToUnicode(screen::CellChar(c)));
}

}  // namespace

// Colour modes send only the parts that differ from `previous`; Mono sends the whole look again,
// and nothing when two attributes look alike, as 0x07 and 0x02 do.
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
  // A negative `previous` masks to plausible colours (-1 gives 15 and 7), so every comparison
  // below must test `full` first.
  bool full = previous < 0;
  int pfg = previous & 0x0F, pbg = (previous >> 4) & 0x07;
  bool pblink = previous & 0x80;
  if (full) add(0);
  if (mode == ColourMode::BoldBright) {
    // Brightness is a separate switch in this mode: 0x17 to 0x1F sends just "1", and the way back
    // just "22". After the reset only the switching on is needed.
    if (full ? (fg & 8) != 0 : (fg & 8) != (pfg & 8)) add((fg & 8) ? 1 : 22);
    if (full || (fg & 7) != (pfg & 7)) add(30 + ANSI[fg & 7]);
  } else if (full || fg != pfg) {
    // DOS light red, 12, becomes 90 + ANSI[4] = 91.
    add(fg < 8 ? 30 + ANSI[fg] : 90 + ANSI[fg - 8]);
  }
  if (full || bg != pbg) add(40 + ANSI[bg]);
  if (full ? blink : blink != pblink) add(blink ? 5 : 25);
  return "\x1b[" + p + "m";
}

void EncodeFrame(const Frame& frame, TerminalState& state, const OutputOptions& options,
                 std::string& out) {
  // The pointer is drawn into a copy, so the caller's cells stay as they are. When it moves on,
  // its old cell differs from `shown` and is sent again without special handling.
  std::array<Cell, ROWS * COLS> want;
  for (int i = 0; i < ROWS * COLS; ++i) want[i] = frame.cells[i];
  if (frame.pointerShown && frame.pointerRow >= 1 && frame.pointerRow <= ROWS &&
      frame.pointerCol >= 1 && frame.pointerCol <= COLS) {
    Cell& c = want[(frame.pointerRow - 1) * COLS + frame.pointerCol - 1];
    // The XOR swaps 0x07 to 0x70 and leaves the intensity and blink bits alone.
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
        // Cells in the gap were passed over by this loop as unchanged, so writing them again needs
        // no update of `shown`. An unknown position has row 0 and takes the absolute move.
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
      // No cell has row 0, so the next one sent is placed by MoveTo.
      if (state.col == 0) state.row = 0;
    }
  }
  state.valid = true;

  int shown = frame.cursorShown ? 1 : 0;
  if (shown) {
    int block = frame.cursorBlock ? 1 : 0;
    // Shape and position are settled before the cursor is made visible, so it doesn't appear in
    // its old place. A hidden cursor gets neither.
    if (state.cursorBlock != block) {
      if (options.linuxCursorShape)
        out += block ? "\x1b[?6c" : "\x1b[?2c";
      else
        out += block ? "\x1b[1 q" : "\x1b[3 q";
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

// This doesn't touch any TerminalState; one that is kept must be invalidated before the next
// EncodeFrame, or cells the notice erased count as shown.
std::string SizeNotice(int cols, int rows) {
  const std::string text = "Creelbox needs a terminal of at least 80 x 25; this one is " +
                           std::to_string(cols) + " x " + std::to_string(rows);
  std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  const auto lines = WrapWords(text, cols);
  // Lines beyond the terminal's height are dropped, as writing them would scroll the first ones
  // away.
  for (std::size_t line = 0; line < lines.size() && line < std::size_t(std::max(rows, 1)); ++line) {
    if (line > 0) out += "\r\n";
    out += lines[line];
  }
  return out;
}

}  // namespace tui::term
