// Feeds arbitrary key streams to the comments editor: after every key the box
// still holds its six lines of exactly their width, the cursor stays inside
// it, and the stored text fits the record's field. An input gives at most
// 512 keys: a box's states are all reached by then, and longer streams only
// slow the campaign down. The stored text alone is fuzz_comments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/comments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes up to a zero byte are the stored text; the rest are keys:
  // a byte 0xF0 or above introduces an extended key (the next byte's scan code).
  std::size_t at = 0;
  std::string text;
  // A stored text is at most the record's 456 bytes; more only slows each input.
  constexpr std::size_t MOST_TEXT = 456;
  while (at < size && data[at] != 0) {
    if (text.size() < MOST_TEXT) text += char(data[at]);
    ++at;
  }
  ++at;
  records::TextBox box = records::OpenTextBox(text, 74, 6);
  constexpr int MAX_KEYS = 512;
  for (int keys = 0; at < size && keys < MAX_KEYS; ++at, ++keys) {
    int key = data[at];
    if (key >= 0xF0 && at + 1 < size) key = tui::ExtendedKeyCode(data[++at]);
    records::EditKey(box, key);
    if (int(box.lines.size()) != box.count || box.row < 1 || box.row > box.count || box.col < 1 ||
        box.col > box.width + 1)
      __builtin_trap();
    for (const std::string& line : box.lines)
      if (int(line.size()) != box.width) __builtin_trap();
  }
  if (records::TextBoxText(box).size() > 456) __builtin_trap();
  return 0;
}
