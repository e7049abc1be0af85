#include "screen_test.h"

namespace testing_support {

void ScreenTest::SetUp() {
  tui::virt::Reset();
  tui::InitWindowTables();
  tui::InitWindowManager();
  tui::InitForms();  // no objects left over from an earlier test's windows
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace testing_support
