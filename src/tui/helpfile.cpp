/*
 * Converts help topics between records in memory and the bytes of a stored-screen library. Writing
 * goes through BuildHelpFile, which reserves the index, appends each encoded record and then fills
 * in the positions. Reading takes two steps: FindHelpTopic turns a topic number into an offset,
 * and DecodeHelpTopic checks and unpacks the record there. No state is kept between calls, so the
 * two directions agree only through the header offsets and bit positions, which must change
 * together.
 */
#include "helpfile.h"

#include <algorithm>

#include "savebuf.h"
#include "tui.h"

namespace tui::detail {
namespace {

// No bounds check here: callers make sure the bytes exist before they read.
unsigned Get16(const std::vector<std::uint8_t>& b, std::size_t at) { return GetUint16LE(&b[at]); }
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return GetUint32LE(&b[at]);
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  PutUint16LE(&b[at], std::uint16_t(v));
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  PutUint32LE(&b[at], v);
}

}  // namespace

// A frame takes one cell on each side, so 80 virtual columns give lines of 78 cells.
int HelpTopicRecord::LineLength() const {
  return (flags & WF_NOFRAME) ? virtualCols : virtualCols - 2;
}

std::vector<std::uint8_t> EncodeHelpTopic(const HelpTopicRecord& t) {
  const CompressedArea area = CompressCells(t.cells.data(), t.cells.size());
  std::vector<std::uint8_t> b(HELP_HEADER + t.title.size() + area.bytes.size());
  // Border 2, shadow 1 and effect 3 pack to 2 + 16 + 192 = 0xD2.
  Put16(b, 0,
        (t.border & 0x0F) | ((t.shadow & 0x03) << 4) | ((t.effect & 0x0F) << 6) |
            (t.helpWindow ? HELP_WINDOW_BIT : 0));
  Put16(b, 2, t.attr);
  b[6] = std::uint8_t(t.top);
  b[7] = std::uint8_t(t.left);
  b[8] = std::uint8_t(t.height);
  b[9] = std::uint8_t(t.width);
  b[10] = std::uint8_t(t.virtualRows);
  b[11] = std::uint8_t(t.virtualCols);
  Put16(b, 12, unsigned(area.attrLen));
  Put16(b, 14, unsigned(area.charLen));
  Put16(b, 16, unsigned(t.flags));
  b[18] = std::uint8_t(t.titlePos);
  b[19] = std::uint8_t(t.title.size());
  auto body = std::copy(t.title.begin(), t.title.end(), b.begin() + HELP_HEADER);
  std::copy(area.bytes.begin(), area.bytes.end(), body);
  return b;
}

bool DecodeHelpTopic(const std::vector<std::uint8_t>& file, std::size_t offset,
                     HelpTopicRecord& t) {
  // The offset is compared first because the unsigned subtraction would wrap if it lay past the
  // end.
  if (offset > file.size() || file.size() - offset < HELP_HEADER) return false;
  const unsigned bits = Get16(file, offset);
  t = {};
  t.border = bits & 0x0F;
  t.shadow = (bits >> 4) & 0x03;
  t.effect = (bits >> 6) & 0x0F;
  t.helpWindow = (bits & HELP_WINDOW_BIT) != 0;
  t.attr = std::uint8_t(Get16(file, offset + 2));
  t.top = file[offset + 6];
  t.left = file[offset + 7];
  t.height = file[offset + 8];
  t.width = file[offset + 9];
  t.virtualRows = file[offset + 10];
  t.virtualCols = file[offset + 11];
  const std::size_t attrLen = Get16(file, offset + 12), charLen = Get16(file, offset + 14);
  t.flags = int(Get16(file, offset + 16));
  t.titlePos = file[offset + 18];
  const std::size_t titleLen = file[offset + 19];
  // LineLength reads flags and virtualCols, so both must be set by now; a framed window of 2
  // columns has no room for text and is refused.
  if (t.virtualRows < 1 || t.LineLength() < 1) return false;

  std::size_t at = offset + HELP_HEADER;
  if (file.size() - at < titleLen) return false;
  t.title.assign(file.begin() + at, file.begin() + at + titleLen);
  at += titleLen;
  if (file.size() - at < attrLen + charLen) return false;
  // Sized by virtualCols, not LineLength: 25 framed rows of 80 make 2000 cells, of which the lines
  // use 1950.
  t.cells.assign(std::size_t(t.virtualRows) * t.virtualCols, 0);
  return DecompressCells(file.data() + at, attrLen, charLen, t.cells.data(), t.cells.size());
}

std::vector<std::uint8_t> BuildHelpFile(const std::map<int, HelpTopicRecord>& topics) {
  const int count = topics.empty() ? 0 : topics.rbegin()->first + 1;
  std::vector<std::uint8_t> file(HELP_PREAMBLE + 2 + 4 * std::size_t(count), ' ');
  Put16(file, HELP_PREAMBLE, unsigned(count));
  std::map<int, std::uint32_t> positions;
  for (const auto& [number, topic] : topics) {
    // Positions count from 1. With topics 0 and 3 the index has 4 entries and ends at byte 98, so
    // topic 0 gets position 99, and entries 1 and 2 repeat it.
    positions[number] = std::uint32_t(file.size() + 1);
    const auto record = EncodeHelpTopic(topic);
    file.insert(file.end(), record.begin(), record.end());
  }
  for (int n = 0; n < count; ++n) {
    auto it = positions.find(n);
    Put32(file, HELP_PREAMBLE + 2 + 4 * std::size_t(n),
          it != positions.end() ? it->second : positions[0]);
  }
  return file;
}

bool FindHelpTopic(const std::vector<std::uint8_t>& file, int topic, std::size_t& offset) {
  if (file.size() < HELP_PREAMBLE + 2) return false;
  const int count = int(Get16(file, HELP_PREAMBLE));
  if (count == 0) return false;
  if (topic < 0 || topic >= count) topic = 0;
  const std::size_t entry = HELP_PREAMBLE + 2 + 4 * std::size_t(topic);
  if (file.size() < entry + 4) return false;
  const std::uint32_t position = Get32(file, entry);
  // Zero is no valid position, and this test also keeps the subtraction below from wrapping.
  if (position < 1 || position > file.size()) return false;
  offset = position - 1;
  return true;
}

}  // namespace tui::detail
