// What the terminal backend sends for a frame: the cells that differ from what
// the terminal last received, as cursor moves, SGR colour changes and UTF-8,
// then the text cursor. Pure (no terminal I/O), so tests can read the bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "screen.h"

namespace tui::term {

// How colours reach the terminal.
enum class ColourMode {
  Ansi16,      // 8 colours and their bright forms (SGR 30-37, 90-97, 40-47)
  BoldBright,  // 8 colours; a bright foreground is bold (the Linux console)
  Mono,        // no colours: intensity, underline, reverse and blink only
  // The text screen's own colours, where the terminal's 16-colour palette
  // would be its own (xterm's grey and cyan are far from the text screen's):
  Indexed256,  // the nearest of the 256-colour palette's fixed colours (SGR 38;5 / 48;5)
  Direct,      // the exact colours (SGR 38;2 / 48;2)
};

// The colour mode for a terminal: NO_COLOR or fewer than 8 colours give
// Mono, the Linux console BoldBright, COLORTERM=truecolor/24bit Direct,
// 256 colours or more Indexed256, anything else Ansi16.
ColourMode ChooseColourMode(bool noColour, int terminfoColours, bool linuxConsole,
                            const char* colorterm);

// The text screen's colour `n` (0-15) as red, green and blue, and the
// 256-colour palette index nearest to it (never one of the first 16, which
// are the terminal's own palette).
struct Rgb {
  int r, g, b;
};
Rgb ScreenColour(int n);
int Nearest256(Rgb c);

struct OutputOptions {
  ColourMode colour = ColourMode::Ansi16;
  bool linuxCursorShape = false;  // "ESC [ ? n c" instead of DECSCUSR
};

// What the terminal shows, as far as we told it.
struct TerminalState {
  std::array<screen::Cell, screen::ROWS * screen::COLS> shown{};
  bool valid = false;    // false: contents unknown, every cell is sent
  int row = 0, col = 0;  // terminal cursor position; 0 = unknown
  int attr = -1;         // attribute of the SGR in force; -1 = unknown
  int cursorShown = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorBlock = -1;  // -1 unknown, 0 underline, 1 block
  void Invalidate() {
    valid = false;
    row = col = 0;
    attr = cursorShown = cursorBlock = -1;
  }
};

// The screen as the toolkit wants it.
struct Frame {
  const screen::Cell* cells = nullptr;  // ROWS x COLS, row-major
  bool pointerShown = false;            // mouse pointer: attribute XOR 0x77 at its cell
  int pointerRow = 1, pointerCol = 1;
  bool cursorShown = false;
  int cursorRow = 1, cursorCol = 1;
  bool cursorBlock = false;
};

// Appends to `out` what brings the terminal from `state` to `frame`, and
// updates `state`. Nothing changed: nothing appended.
void EncodeFrame(const Frame& frame, TerminalState& state, const OutputOptions& options,
                 std::string& out);

// The SGR sequence that changes the terminal's attribute from `previous`
// (-1 = unknown) to `attr`; empty when they are the same.
std::string Sgr(int attr, int previous, ColourMode mode);

// Paints what lies outside the 80 x 25 screen in a larger terminal window
// black: the columns right of the screen on its rows and every row below it.
std::string PaintMargin(int cols, int rows, ColourMode mode);

// What a terminal of `cols` x `rows` shows instead of the screen when it is
// smaller than 80 x 25: the notice, cleared first and wrapped at word breaks
// into lines that fit (autowrap is off, so a line past the right edge would
// pile its last characters into the final column).
// Below it the key that quits, or with `asking` the question that follows.
std::string SizeNotice(int cols, int rows, bool asking = false);

// A text cut into lines of at most `width` characters at word breaks (a word
// longer than a line is cut).
std::vector<std::string> WrapWords(const std::string& text, int width);

}  // namespace tui::term
