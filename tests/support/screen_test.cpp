#include "screen_test.h"

#include "tui/menustate.h"

namespace testing_support {

void ScreenTest::SetUp() {
  tui::virt::Reset();
  tui::InitWindowTables();
  tui::InitWindowManager();
  // The menus and forms of an earlier test (and the records their forms were
  // bound to) must not reach this one.
  tui::detail::ResetMenuState();
  tui::InitForms();
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace testing_support
