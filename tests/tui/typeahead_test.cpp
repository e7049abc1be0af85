// List boxes: letters typed in quick succession find a line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::ScreenTest;
namespace virt = tui::virt;

class TypeAhead : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    rec = {};
    OpenWindow(1, 1, 25, 80, 0x1F, 1, 0, 0);
    BindFormBuffer(CurrentWindow(), rec);
    SetFormList(1, {"Albany", "Chester", "Chicago", "Chico", "des Moines", "Des Plaines", "Detroit",
                    "  Duluth"});
    CreateListBox(1, 2, 5, 7, 30, 0x1F, 0x70, "1", 1, 0);
    CreateButton(2, 12, 5, 0x17, 0x1E, "Ok", 'O', 0, 1);
    CreateButton(3, 12, 20, 0x17, 0x1E, "Cancel", 'C', 0, 1);
    RefreshForm();
    GoToField(1);
  }
  int Selected() const { return std::int16_t(rec[0] | rec[1] << 8); }
  int Buttons() const { return std::int16_t(rec[2] | rec[3] << 8); }
  void Run() {
    while (virt::Pending() > 0) GetEvent(0);
  }
  std::array<std::uint8_t, 4> rec{};
};

}  // namespace

TEST_F(TypeAhead, LettersTypedTogetherFindTheFirstLineStartingWithThem) {
  struct Case {
    const char* typed;
    int line;  // 0: nothing found, the selection stays where it was (none)
  } cases[] = {
      {"c", 2},     {"chi", 3}, {"CHICO", 4}, {"chicx", 3}, {"d", 5},
      {"des p", 6}, {"det", 7}, {"du", 8},    {"z", 0},     {"a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    virt::Text(c.typed);
    Run();
    EXPECT_EQ(Selected(), c.line);
  }
}

TEST_F(TypeAhead, APauseStartsANewSearch) {
  virt::Text("ch");
  virt::Wait(1500);
  virt::Text("d");
  Run();
  EXPECT_EQ(Selected(), 5);
  // Quick keys keep adding to the search.
  SetUp();
  virt::Text("c");
  virt::Wait(400);
  virt::Text("hico");
  Run();
  EXPECT_EQ(Selected(), 4);
}

TEST_F(TypeAhead, AltLettersStillPressTheButtons) {
  virt::Text("chi");
  virt::Alt('C');
  Run();
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(Buttons(), -2);  // Cancel, the second button of the group
  // A plain "o" is a search, not the Ok button.
  SetUp();
  virt::Text("o");
  Run();
  EXPECT_EQ(Buttons(), 0);
}
