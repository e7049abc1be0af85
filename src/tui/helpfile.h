// The stored-screen library's file layout, shared by the help reader and the
// resource compiler that writes it.
//
// The file starts with 80 bytes that nothing reads, then the topic count N
// (16-bit) and N 32-bit 1-based file positions, one per topic 0..N-1. A topic
// record is a 20-byte header, the title, and the window's virtual screen as
// the save buffer's two run-length streams (attributes, then characters).
// All integers are little-endian.
//
//   0  16-bit: bits 0-3 border style, 4-5 shadow, 6-9 open effect,
//      14 help-window bit
//   2  16-bit text attribute          4  16-bit, unused
//   6  top row   7 left column   8 displayed height   9 displayed width
//  10  virtual rows   11 virtual columns
//  12  16-bit length of the attribute stream   14  of the character stream
//  16  16-bit window flags   18 title position   19 title length L
//  20  title (L bytes), then the two streams
//
// The streams cover virtual rows x virtual columns cells, stored line after
// line; a framed window's lines are two cells shorter than its virtual
// columns (the frame takes them), and the cells left over at the end are
// blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "screen.h"
#include "tui_help.h"

namespace tui::detail {

constexpr std::size_t HELP_PREAMBLE = 80;
constexpr std::size_t HELP_HEADER = 20;
constexpr int HELP_WINDOW_BIT = 0x4000;

struct HelpTopicRecord {
  int border = 2, shadow = 0, effect = 0;
  bool helpWindow = false;
  std::uint8_t attr = 0x1F;
  int top = 0, left = 0, height = 0, width = 0;
  int virtualRows = 0, virtualCols = 0;
  int flags = 0;
  int titlePos = 0;
  std::string title;
  std::vector<screen::Cell> cells;  // virtualRows x virtualCols

  // Length of one line of the virtual screen.
  int LineLength() const;
  screen::Cell& At(int row, int col) { return cells[(row - 1) * LineLength() + (col - 1)]; }
};

// The record's bytes; the streams are coded with CompressCells.
std::vector<std::uint8_t> EncodeHelpTopic(const HelpTopicRecord& topic);
// Reads the record at `offset` of `file`, checking every length against the
// bytes there. False for a damaged record (runs past its cells, streams or
// title past the end, sizes of zero).
bool DecodeHelpTopic(const std::vector<std::uint8_t>& file, std::size_t offset,
                     HelpTopicRecord& topic);
// An indexed library of the given topics: the index runs to the highest topic
// number, and numbers without a topic point at topic 0 (which must exist).
std::vector<std::uint8_t> BuildHelpFile(const std::map<int, HelpTopicRecord>& topics);
// Offset of a topic's record in an indexed library (topic 0 for a number the
// index does not reach); false when the index itself is damaged.
bool FindHelpTopic(const std::vector<std::uint8_t>& file, int topic, std::size_t& offset);

// The loading half of LoadHelp over a library already in memory (the file of
// the topic in one-file-per-topic mode): decodes the topic into a new defined
// window and returns its handle, or leaves error 63 and returns 0.
int LoadHelpFrom(const std::vector<std::uint8_t>& file, int topic, const HelpContext& context,
                 HelpTopicRecord& record);

}  // namespace tui::detail
