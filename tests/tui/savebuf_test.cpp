/*
 * Checks the run-length coding of saved screen cells, whose attributes and characters are coded as
 * two streams with a marker byte each. Code() compresses a single stream for comparison byte by
 * byte, and the cell test goes through both streams and back. The last test gives the decoder
 * damaged input, which it must refuse by returning false.
 */
#include "tui/savebuf.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tui::detail;

namespace {
std::vector<std::uint8_t> Code(std::vector<std::uint8_t> in, std::uint8_t marker) {
  std::vector<std::uint8_t> out;
  CompressStream(in.data(), in.size(), marker, out);
  return out;
}
}  // namespace

// A run is marker, value and a two-byte count, low byte first: four 5s become 1C 5 4 0. Three
// equal bytes stay as they are, being shorter than a run.
TEST(SaveBufferCoding, RunsOfFourOrMoreBecomeMarkerRuns) {
  struct Case {
    std::vector<std::uint8_t> in, coded;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}},
      {{5, 5, 5}, {5, 5, 5}},
      {{5, 5, 5, 5}, {0x1C, 5, 4, 0}},
      {{7, 9, 9, 9, 9, 9, 7}, {7, 0x1C, 9, 5, 0, 7}},
      {{0x1C}, {0x1C, 0x1C, 1, 0}},  // a literal marker is always a run
      {{0x1C, 0x1C, 3}, {0x1C, 0x1C, 2, 0, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.in, CHAR_MARKER), c.coded);
}

TEST(SaveBufferCoding, LongRunsSplitAtTheCountLimit) {
  std::vector<std::uint8_t> in(70000, 0x20);
  auto coded = Code(in, ATTR_MARKER);
  // 70000 is more than the 65535 a two-byte count can hold, so two runs of four bytes are needed.
  ASSERT_EQ(coded.size(), 8u);
  std::vector<std::uint8_t> back(in.size());
  EXPECT_TRUE(DecompressStream(coded.data(), coded.size(), ATTR_MARKER, back.data(), back.size()));
  EXPECT_EQ(back, in);
}

TEST(SaveBufferCoding, CellsRoundTrip) {
  std::vector<tui::screen::Cell> cells;
  // Every seventh character equals the character marker, and the first 250 attributes equal the
  // attribute marker.
  for (int i = 0; i < 500; ++i)
    cells.push_back(tui::screen::MakeCell(std::uint8_t(i % 7 == 0 ? 0x1C : ' '),
                                          std::uint8_t(i < 250 ? 0x88 : 0x13)));
  auto area = CompressCells(cells.data(), cells.size());
  EXPECT_EQ(area.attrLen + area.charLen, area.bytes.size());
  std::vector<tui::screen::Cell> back(cells.size());
  ASSERT_TRUE(
      DecompressCells(area.bytes.data(), area.attrLen, area.charLen, back.data(), back.size()));
  EXPECT_EQ(back, cells);
}

TEST(SaveBufferCoding, CorruptStreamsStopAtTheirBounds) {
  std::uint8_t out[4] = {};
  const std::uint8_t overrun[] = {0x88, 1, 9, 0};  // a run of 9 into 4 cells
  EXPECT_FALSE(DecompressStream(overrun, sizeof overrun, ATTR_MARKER, out, 4));
  const std::uint8_t cut[] = {0x88, 1};  // a run whose count is missing
  EXPECT_FALSE(DecompressStream(cut, sizeof cut, ATTR_MARKER, out, 4));
  // Well formed, but it fills two of the four bytes asked for.
  const std::uint8_t shortData[] = {1, 2};
  EXPECT_FALSE(DecompressStream(shortData, sizeof shortData, ATTR_MARKER, out, 4));
}
