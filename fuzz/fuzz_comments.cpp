// Feeds arbitrary stored comments (the record's 456 bytes, or any text an
// import or another program left there) to the comments box's reader: the box
// holds its six lines of exactly their width, its text in stored form fits
// the record's field and reads back to itself, and WrapLine cuts every
// line to its width. The editor's keys are fuzz_comments_keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/comments.h"

namespace {

void CheckBox(const records::TextBox& box) {
  if (int(box.lines.size()) != box.count) __builtin_trap();
  for (const std::string& line : box.lines)
    if (int(line.size()) != box.width) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The field holds 456 bytes; twice that covers text from anywhere else and
  // keeps each input quick (wrapping is quadratic in the text at width 1).
  constexpr std::size_t MOST_TEXT = 912;
  const std::string text(reinterpret_cast<const char*>(data), std::min(size, MOST_TEXT));
  records::TextBox box = records::OpenTextBox(text, 74, 6);
  CheckBox(box);
  const std::string stored = records::TextBoxText(box);
  if (stored.size() > 456) __builtin_trap();
  records::TextBox again = records::OpenTextBox(stored, 74, 6);
  CheckBox(again);
  // The box shows runs of blanks as typed; the stored form is settled after one pass.
  if (records::TextBoxText(again) != stored) __builtin_trap();

  // The printouts' and views' wrapping, at the widths they use.
  for (int width : {1, 20, 74}) {
    std::string line = text, rest;
    while (!line.empty()) {
      const std::size_t before = line.size();
      records::WrapLine(line, rest, width);
      if (int(line.size()) != width) __builtin_trap();
      // What is left ends in no blank and is shorter: the wrapping gets on.
      if (!rest.empty() && (rest.back() == ' ' || rest.size() >= before)) __builtin_trap();
      line = rest;
    }
  }
  return 0;
}
