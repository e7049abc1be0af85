/*
 * Checks the shared screen pieces on a virtual 25 by 80 screen: window titles, key reading, label
 * and value pairs, the progress frame, the shell call, the message box and the quit question. The
 * last tests drive the quit question through the main loop and send command codes through
 * RunChoice. Keys are scripted before the call that reads them. When the script runs dry the call
 * throws ScriptExhausted, and the tests use this to look at a box that is still waiting.
 */
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include "main/dispatch.h"
#include "main/mainloop.h"
#include "support/screen_test.h"
#include "tui/screen.h"

namespace virt = tui::virt;
using testing_support::ScreenTest;

class Dialogs : public ScreenTest {};

// The window is centred on 25 rows: 17 rows start at (25 - 17) / 2 + 1 = 5 and end at 21. Flag 1
// puts the title on the bottom border instead of the top one. A height of 40 would end below the
// screen, so the title is held at row 25.
TEST_F(Dialogs, WindowTitleSitsOnTheBorderOfACentredWindow) {
  struct Case {
    int rows, flags, row;
  } cases[] = {
      {25, 0, 1},  {25, 1, 25}, {24, 0, 1},  {24, 1, 24}, {17, 0, 5},
      {17, 1, 21}, {13, 0, 7},  {13, 1, 19}, {40, 1, 25},
  };
  for (const auto& c : cases) {
    virt::Reset();
    EXPECT_EQ(app::WindowTitle(c.rows, 80, c.flags, 10, 0x1E, "Title"), 0);
    EXPECT_EQ(virt::RowText(c.row, 10, 5), "Title") << "rows " << c.rows << " flags " << c.flags;
    EXPECT_EQ(virt::AttrAt(c.row, 10), 0x1E);
  }
}

TEST_F(Dialogs, WindowTitleCentresAndBrackets) {
  // Column 0 asks for centring and flag 2 adds the brackets. Ten rows start at (25 - 10) / 2 + 1 =
  // 8.
  EXPECT_EQ(app::WindowTitle(10, 0, 2, 0, 0x1F, "Trips"), 2);
  // 38 - 5 / 2 = 36: "[ " there, the text from 38.
  EXPECT_EQ(virt::RowText(8, 36, 9), "[ Trips ]");
  // The brackets have their own colour, 0x13; the title's 0x1F covers the text only.
  EXPECT_EQ(virt::AttrAt(8, 36), 0x13);
  EXPECT_EQ(virt::AttrAt(8, 38), 0x1F);
  EXPECT_EQ(virt::AttrAt(8, 44), 0x13);

  // 38 - 76 / 2 = 0 lies left of the screen, so the title starts in column 1 instead.
  std::string wide(76, 'W');
  app::WindowTitle(25, 0, 0, 0, 0x1F, wide);
  EXPECT_EQ(virt::CharAt(1, 1), 'W');
}

TEST_F(Dialogs, WaitKeyGivesCharactersAndMinusScanCodes) {
  // The click is first in the script, yet the first result is Esc: WaitKey passes over mouse
  // events. Extended keys come back negative, so Up, scan code 72, cannot be mistaken for the
  // character 'H', also 72.
  virt::Click(5, 5);
  virt::Key(virt::ESC);
  virt::ExtKey(virt::UP);
  virt::ExtKey(virt::F1);
  virt::Key('a');
  EXPECT_EQ(app::WaitKey(), 27);
  EXPECT_EQ(app::WaitKey(), -72);
  EXPECT_EQ(app::WaitKey(), -59);
  EXPECT_EQ(app::WaitKey(), 'a');
}

namespace {
// The first screen position of a text (row, column), or (0, 0).
std::pair<int, int> Find(const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c + int(text.size()) - 1 <= 80; ++c) {
      int i = 0;
      while (i < int(text.size()) && virt::CharAt(r, c + i) == std::uint8_t(text[std::size_t(i)]))
        ++i;
      if (i == int(text.size())) return {r, c};
    }
  return {0, 0};
}
}  // namespace

TEST_F(Dialogs, LabelEndsTwoColumnsBeforeItsValue) {
  tui::OpenWindow(5, 5, 10, 60, 0x17, 0, 0, 0);
  app::PrintLabelValue(2, 20, "Fish Caught", "12");
  auto [row, col] = Find("Fish Caught 12");
  ASSERT_NE(row, 0) << virt::ScreenDump();
  EXPECT_EQ(virt::AttrAt(row, col), 0x13);
  // "Fish Caught" has 11 letters and one blank follows, so the value starts 12 columns after the
  // label.
  EXPECT_EQ(virt::AttrAt(row, col + 12), 0x1E);
  // Window column 20 holds the value: 8 columns right of where column 12 is.
  app::PrintLabelValue(3, 12, "", "X");
  EXPECT_EQ(Find("X").second, col + 12 - 8);
}

TEST_F(Dialogs, ProgressFrameHasAScaleOf32Cells) {
  tui::OpenWindow(3, 10, 15, 60, 0x17, 0, 0, 0);
  app::DrawProgressFrame(6);
  auto [row, col] = Find("Reading File, Please Wait . . .");
  ASSERT_NE(row, 0) << virt::ScreenDump();
  // 0x9F is 0x1F with the high bit set, which is the blink bit in text mode.
  EXPECT_EQ(virt::AttrAt(row, col), 0x9F);
  const std::string top = "\xDA" + std::string(32, '\xC2') + "\xBF";
  const std::string scale = " 0% \xB3" + std::string(32, '\xB0') + "\xB3 100%";
  const std::string bottom = "\xC0" + std::string(32, '\xC1') + "\xD9";
  auto s = Find(scale);
  EXPECT_EQ(s.first, row + 3) << virt::ScreenDump();
  // The scale line starts with " 0% ", four characters, so the corners must stand four columns
  // further right to meet its side bars.
  EXPECT_EQ(Find(top), std::make_pair(row + 2, s.second + 4));
  EXPECT_EQ(Find(bottom), std::make_pair(row + 4, s.second + 4));
  EXPECT_EQ(virt::AttrAt(row + 3, s.second), 0x1F);
}

TEST_F(Dialogs, ShellRunsOnAClearedBrightWhiteScreen) {
  // Filling with 'x' first makes any cell that ShellToDos fails to clear show up in the checks
  // below.
  tui::FillScreen(1, 1, 25, 80, 0x13, 'x');
  app::ShellToDos();
  ASSERT_EQ(virt::ShellRuns().size(), 1u);
  EXPECT_EQ(virt::ShellRuns()[0], "Type EXIT to return to Creelbox");
  EXPECT_EQ(virt::RowText(1, 1, 31), "Type EXIT to return to Creelbox");
  EXPECT_EQ(virt::AttrAt(1, 1), 0x0F);
  EXPECT_EQ(virt::RowText(25), std::string(80, ' '));
  EXPECT_EQ(virt::AttrAt(25, 80), 0x0F);
}

TEST_F(Dialogs, MessageHasOneOkButtonAndGivesItsNumber) {
  virt::Key(virt::ENTER);
  EXPECT_EQ(app::ShowMessage("File already exists!"), 1);
  virt::Key(virt::ESC);
  EXPECT_EQ(app::ShowMessage("File already exists!"), 0);
  EXPECT_EQ(tui::StackDepth(), 0);
  // While it waits: the text in black on light grey, one OK button.
  EXPECT_THROW(app::ShowMessage("File already exists!"), tui::screen::ScriptExhausted);
  auto [row, col] = Find("File already exists!");
  ASSERT_NE(row, 0) << virt::ScreenDump();
  EXPECT_EQ(virt::AttrAt(row, col), 0x70);
  EXPECT_NE(virt::ScreenDump().find("OK"), std::string::npos) << virt::ScreenDump();
}

TEST_F(Dialogs, QuitAnsweredNoOrEscChangesNothing) {
  tui::FillScreen(2, 1, 23, 80, 0x13, 255);
  for (auto key : {std::uint8_t('n'), std::uint8_t('N'), virt::ESC}) {
    virt::Key(key);
    EXPECT_FALSE(app::ConfirmQuit()) << int(key);
    EXPECT_EQ(tui::StackDepth(), 0);
    EXPECT_EQ(virt::AttrAt(12, 40), 0x13);
  }
  EXPECT_THROW(app::ConfirmQuit(), tui::screen::ScriptExhausted);
  EXPECT_NE(Find("Are you sure you want to quit?").first, 0) << virt::ScreenDump();
  EXPECT_NE(Find("Yes").first, 0);
  EXPECT_NE(Find("No").first, 0);
}

TEST_F(Dialogs, QuitAnsweredYesClosesEverythingAndClearsTheScreen) {
  // Code 255 looks blank but is not a space, so the row checks below can tell a cleared screen
  // from the old background.
  tui::FillScreen(1, 1, 25, 80, 0x13, 255);
  tui::OpenWindow(5, 5, 5, 20, 0x4F, 2, 0, 0);
  tui::OpenWindow(8, 8, 5, 20, 0x4F, 2, 0, 0);
  virt::Key('y');
  EXPECT_TRUE(app::ConfirmQuit());
  EXPECT_EQ(tui::StackDepth(), 0);
  for (int r = 1; r <= 25; ++r) ASSERT_EQ(virt::RowText(r), std::string(80, ' ')) << r;
  EXPECT_EQ(virt::AttrAt(13, 40), 0x07);
  EXPECT_TRUE(tui::screen::CursorShown());
  EXPECT_EQ(tui::screen::CursorRow(), 1);
  EXPECT_EQ(tui::screen::CursorCol(), 1);
}

// An answer of No keeps the loop running, so it ends only when the script runs out. By then the
// question is gone and the status line and background are drawn again.
TEST_F(Dialogs, EscOnTheMainScreenAsksAndNoRebuildsIt) {
  app::AppState state;
  virt::Key(virt::ESC);
  virt::Key('n');
  EXPECT_THROW(app::RunMainLoop(state), tui::screen::ScriptExhausted);
  EXPECT_EQ(Find("Are you sure you want to quit?").first, 0) << virt::ScreenDump();
  EXPECT_EQ(virt::RowText(23, 3, 26), "Current File : None Loaded");
  EXPECT_EQ(virt::CharAt(12, 40), 255);
  EXPECT_EQ(virt::AttrAt(12, 40), 0x13);
}

TEST_F(Dialogs, ChoicesOfTheCoreCommands) {
  app::AppState state;
  app::RunChoice(state, 802);
  EXPECT_EQ(virt::ShellRuns().size(), 1u);
  EXPECT_EQ(state.ScreenRequest, app::MainScreen::Rebuild);
  // RunChoice leaves its request in the state, so it is put back to Keep before the next code is
  // tried.
  state.ScreenRequest = app::MainScreen::Keep;
  // No key is scripted, so 801 must record the request without waiting for an answer.
  app::RunChoice(state, 801);
  EXPECT_EQ(state.ScreenRequest, app::MainScreen::Quit);
  // Codes without a command do nothing.
  for (int code : {103, 106, 109, 203, 303, 305, 502, 702, 706, 709, 0, 99, 999}) {
    app::AppState before;
    app::AppState s = before;
    app::RunChoice(s, code);
    EXPECT_EQ(s.ScreenRequest, app::MainScreen::Keep) << code;
    EXPECT_EQ(s.CurrentFile, "") << code;
    EXPECT_EQ(tui::StackDepth(), 0) << code;
  }
  // Still the one run from 802: none of the codes above started a shell.
  EXPECT_EQ(virt::ShellRuns().size(), 1u);
}
