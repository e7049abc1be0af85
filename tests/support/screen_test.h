// Fixture for tests that drive the toolkit through the virtual screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace testing_support {

// Resets the virtual screen and the toolkit's module state before each test.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// Joins lines for readable failure messages.
std::string Lines(const std::vector<std::string>& lines);

// "prefix" followed by the number (built without operator+, which draws a
// false -Wrestrict warning from GCC 12 at -O2).
std::string Label(const char* prefix, int n);

constexpr tui::Attr WHITE_ON_BLUE = tui::MakeAttr(15, 1);

// A window defined and shown in one go (virtualRows 0: as many as it shows);
// returns its handle.
int Show(int row, int col, int rows, int cols, int style = 1, int shadow = 0, int flags = 0,
         tui::Attr attr = WHITE_ON_BLUE, int virtualRows = 0);

// Where text (code page 437) first stands on the virtual screen: row and
// column, both 0 when it is not there.
std::pair<int, int> Find(std::string_view cp437);

}  // namespace testing_support
