// Cells as pixels, for the desktop window and its icon: an 8 x 16 glyph per
// cell from the console font the build converts (font.h), in the text
// screen's 16 colours. Pure, so the tone and picture code can be tested
// without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "screen.h"

namespace tui::raster {

constexpr int GLYPH_W = 8;
constexpr int GLYPH_H = 16;

// 256 glyphs of GLYPH_H rows, one byte a row, the leftmost pixel in bit 7, in
// code page 437 order.
using Glyphs = std::uint8_t[256][GLYPH_H];

// 0xRRGGBB of the text screen's colour n (0-15).
std::uint32_t Rgb(int colour);

// How a cell looks: the attribute's foreground and background (the top bit
// is blink, not a bright background), with the foreground hidden in the off
// phase of a blinking cell, and the cursor lines in the foreground colour.
struct CellLook {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7, bg = 0;
  int cursorFrom = GLYPH_H, cursorTo = GLYPH_H;  // rows of the cursor; none when equal
};
CellLook LookOf(screen::Cell cell, bool blinkOff);

// Draws one cell at pixel (x, y) of a 0xRRGGBB picture `width` pixels wide.
void DrawCell(const Glyphs& glyphs, const CellLook& look, std::uint32_t* pixels, int width, int x,
              int y);

// The program's icon: a fish of block characters, 8 cells by 4 (64 x 64).
constexpr int ICON_COLS = 8, ICON_ROWS = 4;
const screen::Cell* IconCells();
std::vector<std::uint32_t> IconPixels(const Glyphs& glyphs);

// The samples of a square wave of `hz` for `ms` at `rate` samples a second,
// signed 16-bit at +-`amplitude`; no samples for a length of 0 and silence
// (zeros) for a frequency of 0.
std::vector<std::int16_t> SquareWave(int hz, int ms, int rate, std::int16_t amplitude);

}  // namespace tui::raster
