// What the terminal would be sent for the screen as it stands: the cells that
// differ from what it was last sent, and the bytes of the update, through the
// same encoder the terminal backend uses. And a plain read of a file, the
// yardstick the file benchmarks are measured against.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tui/screen.h"
#include "tui/screen_term_output.h"

// Prints one line: what changed, in bytes and cells; `terminal` then holds
// the screen as sent.
inline std::size_t SendToTerminal(const char* what, tui::term::TerminalState& terminal) {
  namespace screen = tui::screen;
  int cells = 0;
  for (int i = 0; i < screen::ROWS * screen::COLS; ++i)
    if (!terminal.valid || terminal.shown[i] != screen::Cells()[i]) ++cells;
  tui::term::Frame f;
  f.cells = screen::Cells();
  f.cursorShown = screen::CursorShown();
  f.cursorRow = screen::CursorRow();
  f.cursorCol = screen::CursorCol();
  f.cursorBlock = screen::CursorBlock();
  std::string out;
  tui::term::EncodeFrame(f, terminal, tui::term::OutputOptions{}, out);
  std::printf("%-44s %6zu bytes for %4d changed cells\n", what, out.size(), cells);
  return out.size();
}

// Reads the whole file in 64 KiB pieces, as cat does.
inline void CatFile(const std::string& path) {
  static char buf[65536];
  int fd = open(path.c_str(), O_RDONLY);
  while (fd >= 0 && read(fd, buf, sizeof buf) > 0) {
  }
  if (fd >= 0) close(fd);
}
