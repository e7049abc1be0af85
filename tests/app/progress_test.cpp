// The progress bar and the frame it grows over.
#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "support/screen_test.h"

namespace virt = tui::virt;
using testing_support::ScreenTest;

TEST(ProgressBarText, HalfCellsFromTheMiddleOfTheFirstCell) {
  struct Case {
    int n;
    const char* bar;
  } cases[] = {
      {0, "\xDE"}, {1, "\xDE"}, {2, "\xDE\xDD"}, {3, "\xDE\xDB"}, {4, "\xDE\xDB\xDD"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ProgressBarText(c.n), c.bar) << c.n;
  EXPECT_EQ(app::ProgressBarText(62), "\xDE" + std::string(30, '\xDB') + "\xDD");
}

class ProgressFrame : public ScreenTest {};

// The 8 x 60 progress window of the viewer and the location list: a full bar
// (62 half cells) written at row 5, column 14 fills the scale's 32 cells.
TEST_F(ProgressFrame, AFullBarFillsTheScaleExactly) {
  int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 8, 60, 0x13, 2, 1, 0, tui::WF_CLOSE);
  app::DrawProgressFrame(4);
  tui::DisplayWindow(window, 0, 0, 8, 60);
  tui::PrintAt(5, 14, 0x1E, app::ProgressBarText(62));
  const tui::WindowInfo w = tui::GetWindowInfo(window);
  const int row = w.top + 5, left = w.left + 1;   // window row 5, column 1 on the screen
  EXPECT_EQ(virt::CharAt(row, left + 12), 0xB3);  // the scale's left end
  EXPECT_EQ(virt::CharAt(row, left + 13), 0xDE);
  EXPECT_EQ(virt::CharAt(row, left + 44), 0xDD);
  EXPECT_EQ(virt::CharAt(row, left + 45), 0xB3);  // its right end, untouched
  EXPECT_EQ(virt::AttrAt(row, left + 13), 0x1E);
  EXPECT_NE(virt::ScreenDump().find("Reading File, Please Wait"), std::string::npos);
}
