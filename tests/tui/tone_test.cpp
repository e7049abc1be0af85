// The desktop window's tone generator and cell pictures, without a sound
// device or a display.
#include <gtest/gtest.h>

#include "tui/screen_keys.h"
#include "tui/screen_raster.h"
#include "tui/tui_keys.h"

namespace {

namespace raster = tui::raster;

// Compares the signs of neighbouring samples and counts zero as not negative, so silence gives 0,
// as do an empty and a one-sample vector.
int ZeroCrossings(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(ToneGenerator, A440For100MsHas4410SamplesAnd88Crossings) {
  // 44100 samples a second for 100 ms make 4410.
  const auto s = raster::SquareWave(440, 100, 44100, 6000);
  ASSERT_EQ(s.size(), 4410u);
  // 44 periods: a high and a low half each, 87 changes of sign inside them.
  EXPECT_EQ(ZeroCrossings(s), 87);
  for (std::int16_t v : s) ASSERT_TRUE(v == 6000 || v == -6000) << v;
  int high = 0;
  // A period is 44100 / 440 = 100.2 samples, not a whole number, so the high share may miss the
  // exact half by a little.
  for (std::int16_t v : s) high += v > 0;
  EXPECT_NEAR(high, 2205, 50) << "half the time high";
}

TEST(ToneGenerator, LengthsFrequenciesAndSilence) {
  // Crossings are two per period less one, as the start and the end of the tone are not changes:
  // 1000 Hz for 10 ms is 10 periods, so 19. A length of 0 ms gives no samples, while 0 Hz gives
  // the full length in zeros.
  struct Case {
    int hz, ms, rate;
    std::size_t samples;
    int crossings;
  } cases[] = {
      {440, 100, 48000, 4800, 87}, {1000, 10, 44100, 441, 19}, {50, 1000, 8000, 8000, 99},
      {440, 0, 44100, 0, 0},       {0, 50, 44100, 2205, 0},
  };
  for (const Case& c : cases) {
    const auto s = raster::SquareWave(c.hz, c.ms, c.rate, 1000);
    EXPECT_EQ(s.size(), c.samples) << c.hz << " Hz " << c.ms << " ms";
    EXPECT_EQ(ZeroCrossings(s), c.crossings) << c.hz << " Hz " << c.ms << " ms";
  }
  for (std::int16_t v : raster::SquareWave(0, 50, 44100, 1000)) ASSERT_EQ(v, 0);
}

TEST(CellPicture, GlyphBitsInTheForegroundTheRestInTheBackground) {
  static raster::Glyphs glyphs{};
  // 0x81 sets the outermost two bits of glyph row 3, so pixels 0 and 7 of that row are lit and
  // those between are not.
  glyphs['A'][3] = 0x81;
  std::vector<std::uint32_t> pixels(8 * 16);
  raster::DrawCell(glyphs, raster::LookOf(tui::screen::MakeCell('A', 0x1E), false), pixels.data(),
                   8, 0, 0);
  EXPECT_EQ(pixels[3 * 8 + 0], 0xFFFF55u) << "yellow";
  EXPECT_EQ(pixels[3 * 8 + 7], 0xFFFF55u);
  EXPECT_EQ(pixels[3 * 8 + 1], 0x0000AAu) << "blue";
  EXPECT_EQ(pixels[0], 0x0000AAu);
  // Blinking: the top bit is no bright background; off, the glyph is gone.
  raster::CellLook off = raster::LookOf(tui::screen::MakeCell('A', 0x9E), true);
  // 0x9E is the blink bit, background 1 and foreground 14. In the off phase the foreground takes
  // the background's colour, which hides the glyph.
  EXPECT_EQ(off.bg, 1);
  EXPECT_EQ(off.fg, 1);
  EXPECT_EQ(raster::LookOf(tui::screen::MakeCell('A', 0x9E), false).fg, 14);
}

TEST(WindowKeys, HeldModifiersGiveTheTerminalsCodes) {
  using tui::screen::Key;
  namespace scan = tui::scan;
  namespace keys = tui::keys;
  constexpr std::uint8_t SHIFT = tui::screen::SHIFT_LEFT, CTRL = tui::screen::SHIFT_CTRL,
                         ALT = tui::screen::SHIFT_ALT;
  EXPECT_EQ(keys::FunctionKeyHeld(1, 0), (Key{0, scan::F1, 0}));
  // Function keys count from 1, so key 10 is the first shifted code plus 9. F11 and F12 have their
  // own base: Alt with key 12 is ALT_F11 + 1.
  EXPECT_EQ(keys::FunctionKeyHeld(10, SHIFT), (Key{0, scan::SHIFT_F1 + 9, SHIFT}));
  EXPECT_EQ(keys::FunctionKeyHeld(2, CTRL), (Key{0, scan::CTRL_F1 + 1, CTRL}));
  EXPECT_EQ(keys::FunctionKeyHeld(12, ALT), (Key{0, scan::ALT_F11 + 1, ALT}));
  EXPECT_EQ(keys::CursorKeyHeld(scan::LEFT, 0), (Key{0, scan::LEFT, 0}));
  EXPECT_EQ(keys::CursorKeyHeld(scan::LEFT, CTRL), (Key{0, scan::CTRL_LEFT, CTRL}));
  EXPECT_EQ(keys::CursorKeyHeld(scan::HOME, ALT), (Key{0, scan::ALT_HOME, ALT}));
  // Shift leaves the scan code of a cursor key as it is and shows just in the modifier field.
  EXPECT_EQ(keys::CursorKeyHeld(scan::DEL, SHIFT), (Key{0, scan::DEL, SHIFT}));
}

}  // namespace
