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
};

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

// What a terminal of `cols` x `rows` shows instead of the screen when it is
// smaller than 80 x 25: the notice, cleared first and wrapped at word breaks
// into lines that fit (autowrap is off, so a line past the right edge would
// pile its last characters into the final column).
std::string SizeNotice(int cols, int rows);

// A text cut into lines of at most `width` characters at word breaks (a word
// longer than a line is cut).
std::vector<std::string> WrapWords(const std::string& text, int width);

}  // namespace tui::term
