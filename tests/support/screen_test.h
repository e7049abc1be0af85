// Fixture for tests that drive the toolkit through the virtual screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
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

}  // namespace testing_support
