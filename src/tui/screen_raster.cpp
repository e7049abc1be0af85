// Cells as pixels and tones as samples (see screen_raster.h).
#include "screen_raster.h"

namespace tui::raster {

std::uint32_t Rgb(int colour) {
  // The same 16 colours the terminal backend sends as direct colour.
  static constexpr std::uint32_t COLOURS[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return COLOURS[colour & 15];
}

CellLook LookOf(screen::Cell cell, bool blinkOff) {
  CellLook look;
  const std::uint8_t attr = screen::CellAttr(cell);
  look.ch = screen::CellChar(cell);
  look.fg = attr & 0x0F;
  look.bg = (attr >> 4) & 0x07;
  if ((attr & 0x80) && blinkOff) look.fg = look.bg;
  return look;
}

void DrawCell(const Glyphs& glyphs, const CellLook& look, std::uint32_t* pixels, int width, int x,
              int y) {
  const std::uint32_t fg = Rgb(look.fg), bg = Rgb(look.bg);
  for (int r = 0; r < GLYPH_H; ++r) {
    std::uint8_t bits = glyphs[look.ch][r];
    if (r >= look.cursorFrom && r < look.cursorTo) bits = 0xFF;
    std::uint32_t* line = pixels + std::size_t(y + r) * std::size_t(width) + std::size_t(x);
    for (int c = 0; c < GLYPH_W; ++c) line[c] = (bits & (0x80 >> c)) ? fg : bg;
  }
}

const screen::Cell* IconCells() {
  // Yellow on blue: the body of half and full blocks, the tail two triangles.
  constexpr std::uint8_t A = 0x1E;
  using screen::MakeCell;
  static const screen::Cell CELLS[ICON_ROWS * ICON_COLS] = {
      MakeCell(' ', A),  MakeCell(' ', A),     MakeCell(0xDC, A), MakeCell(0xDC, A),
      MakeCell(0xDC, A), MakeCell(0xDC, A),    MakeCell(' ', A),  MakeCell(' ', A),
      MakeCell(0xDC, A), MakeCell(0x07, 0x70), MakeCell(0xDB, A), MakeCell(0xDB, A),
      MakeCell(0xDB, A), MakeCell(0xDB, A),    MakeCell(0xDB, A), MakeCell(0x11, A),
      MakeCell(0xDF, A), MakeCell(0xDB, A),    MakeCell(0xDB, A), MakeCell(0xDB, A),
      MakeCell(0xDB, A), MakeCell(0xDB, A),    MakeCell(0xDB, A), MakeCell(0x11, A),
      MakeCell(' ', A),  MakeCell(' ', A),     MakeCell(0xDF, A), MakeCell(0xDF, A),
      MakeCell(0xDF, A), MakeCell(0xDF, A),    MakeCell(' ', A),  MakeCell(' ', A),
  };
  return CELLS;
}

std::vector<std::uint32_t> IconPixels(const Glyphs& glyphs) {
  constexpr int W = ICON_COLS * GLYPH_W;
  std::vector<std::uint32_t> pixels(std::size_t(W) * ICON_ROWS * GLYPH_H);
  for (int r = 0; r < ICON_ROWS; ++r)
    for (int c = 0; c < ICON_COLS; ++c)
      DrawCell(glyphs, LookOf(IconCells()[r * ICON_COLS + c], false), pixels.data(), W, c * GLYPH_W,
               r * GLYPH_H);
  return pixels;
}

std::vector<std::int16_t> SquareWave(int hz, int ms, int rate, std::int16_t amplitude) {
  if (ms <= 0 || rate <= 0) return {};
  std::vector<std::int16_t> samples(std::size_t(std::int64_t(rate) * ms / 1000));
  if (hz <= 0) return samples;
  // Sample i lies in half period floor(2 * hz * i / rate): even halves high,
  // odd halves low, with no drift over a long tone.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int64_t half = 2 * std::int64_t(hz) * std::int64_t(i) / rate;
    samples[i] = half % 2 == 0 ? amplitude : std::int16_t(-amplitude);
  }
  return samples;
}

}  // namespace tui::raster
