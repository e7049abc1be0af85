#include "screen_test.h"

namespace testing_support {

// The menus and forms of an earlier test (and the records their forms were
// bound to) must not reach this one.
void ScreenTest::SetUp() { tui::virt::ResetToolkit(); }

std::string Label(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

int Show(int row, int col, int rows, int cols, int style, int shadow, int flags, tui::Attr attr,
         int virtualRows) {
  int h = tui::NewWindowHandle();
  tui::DefineWindow(h, virtualRows ? virtualRows : rows, cols, attr, style, shadow, 0, flags);
  tui::DisplayWindow(h, row, col, rows, cols);
  return h;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::pair<int, int> Find(std::string_view cp437) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col + int(cp437.size()) - 1 <= 80; ++col) {
      std::size_t i = 0;
      while (i < cp437.size() && tui::virt::CharAt(row, col + int(i)) == std::uint8_t(cp437[i]))
        ++i;
      if (i == cp437.size()) return {row, col};
    }
  return {0, 0};
}

}  // namespace testing_support
