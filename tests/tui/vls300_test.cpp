/*
 * Drives the window manager on a virtual screen and checks the characters, attributes, geometry,
 * window stack and current window that result. A test defines and displays a window, often in one
 * step through Show, prints into it and reads the screen back through virt or whole through
 * Snapshot. A window keeps its contents in cells of its own, apart from the screen, which is why
 * many tests hide, cover, move or refresh a window and then look again. Screen and window
 * positions count from 1, and in a framed window client row r lies at screen row top + r.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "tui/tui.h"
#include "tui/wm_internal.h"

using namespace tui;
using testing_support::Lines;
namespace virt = tui::virt;

namespace {

using testing_support::Label;
using testing_support::Show;
using testing_support::WHITE_ON_BLUE;

// Adds no set-up of its own to the shared screen fixture.
class WindowTest : public testing_support::ScreenTest {};

// Gives the text of the fatal error that f raises. If f returns normally the result is a text that
// matches no expected message, so a missing error fails the comparison. Other exceptions pass
// through.
std::string FatalOf(void (*f)()) {
  try {
    f();
  } catch (const screen::FatalError& e) {
    return e.what();
  }
  return "(no fatal error)";
}

// Copies the cells, so that later drawing does not change a snapshot taken earlier. Comparing two
// of them covers characters and attributes alike.
std::vector<screen::Cell> Snapshot() {
  return {screen::Cells(), screen::Cells() + screen::ROWS * screen::COLS};
}

// Noise that the run-length coder cannot shrink.
void FillNoise() {
  // The letter moves on by 3 and the attribute by 1 from column to column, so neighbours in a row
  // differ: row 1 starts with 'K' in attribute 3, then 'N' in attribute 4.
  for (int r = 1; r <= screen::ROWS; ++r)
    for (int c = 1; c <= screen::COLS; ++c)
      screen::At(r, c) =
          screen::MakeCell(std::uint8_t('A' + (r * 7 + c * 3) % 26), std::uint8_t((r + c) % 7 + 1));
}

}  // namespace

// The background counts sixteenfold: 1 * 16 + 15 = 31. A foreground of 16 or more loses 16 and
// sets bit 0x80 instead, so 30 on 1 becomes 0x9E.
TEST(MakeAttr, ForegroundsAbove15Blink) {
  EXPECT_EQ(MakeAttr(15, 1), 31);
  EXPECT_EQ(MakeAttr(3, 1), 19);
  EXPECT_EQ(MakeAttr(16 + 14, 1), 0x80 | 0x10 | 14);
}

TEST_F(WindowTest, DisplayNormalisesPositionAndSize) {
  // A position of 0 centres: (25 - 5) / 2 + 1 = 11 and (80 - 30) / 2 + 1 = 26. Otherwise the
  // window moves just far enough to fit with its shadow: 21 columns from column 60 end at 80, so a
  // shadow on the right moves the window to 59.
  struct Case {
    const char* name;
    int rows, cols, shadow, flags;  // definition
    int row, col, height, width;    // display request
    int top, left, shownHeight, shownWidth;
  } cases[] = {
      {"centred on both axes", 5, 30, 0, 0, 0, 0, 5, 30, 11, 26, 5, 30},
      {"height above the virtual rows", 6, 20, 0, 0, 2, 2, 12, 20, 2, 2, 6, 20},
      {"height 2 raised to 3", 3, 3, 0, 0, 4, 4, 2, 3, 4, 4, 3, 3},
      {"shadow on the right needs a column", 10, 21, 2, 0, 3, 60, 10, 21, 3, 59, 10, 21},
      {"shadow on the left needs a column", 10, 21, 1, 0, 3, 1, 10, 21, 3, 2, 10, 21},
      {"shadow below needs a row", 10, 21, 2, 0, 16, 3, 10, 21, 15, 3, 10, 21},
      {"shadow above needs a row", 10, 21, 4, 0, 1, 3, 10, 21, 2, 3, 10, 21},
      {"pushed back onto the screen", 10, 30, 0, 0, 20, 70, 10, 30, 16, 51, 10, 30},
      {"vertical bar needs five rows", 9, 20, 0, WF_VSCROLL, 2, 2, 3, 20, 2, 2, 5, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int h = NewWindowHandle();
    DefineWindow(h, c.rows, c.cols, WHITE_ON_BLUE, 1, c.shadow, 0, c.flags);
    DisplayWindow(h, c.row, c.col, c.height, c.width);
    WindowInfo w = GetWindowInfo(h);
    EXPECT_EQ(w.top, c.top);
    EXPECT_EQ(w.left, c.left);
    EXPECT_EQ(w.height, c.shownHeight);
    EXPECT_EQ(w.width, c.shownWidth);
    // Closing here lets the next case start from an empty stack and a bare screen.
    CloseWindow(h);
  }
}

TEST_F(WindowTest, CentredWindowDrawsItsFrameAtRow11Column26) {
  Show(0, 0, 5, 30);
  EXPECT_EQ(virt::RowText(11, 26, 30), "┌────────────────────────────┐");
  EXPECT_EQ(virt::RowText(12, 26, 30), "│                            │");
  EXPECT_EQ(virt::RowText(15, 26, 30), "└────────────────────────────┘");
  EXPECT_EQ(virt::AttrAt(11, 26), WHITE_ON_BLUE);
  // The row above the frame must stay blank, which catches a window drawn one row too high.
  EXPECT_EQ(virt::RowText(10, 26, 30), std::string(30, ' '));
}

TEST_F(WindowTest, VirtualRowsAreCutTo16KBytes) {
  int h = NewWindowHandle();
  DefineWindow(h, 200, 100, WHITE_ON_BLUE, 1, 0, 0, 0);
  // A cell is a character byte and an attribute byte, so a row of 100 columns takes 200 bytes, and
  // 16384 / 200 rounds down to 81 rows.
  EXPECT_EQ(GetWindowInfo(h).virtualRows, 81);
}

TEST_F(WindowTest, BorderStylesDrawTheirCharacters) {
  // Style 0 has a blank frame that still takes up its cells. A style of 256 plus a character code
  // draws the whole frame with that character.
  struct Case {
    int style;
    const char *top, *middle, *bottom;
  } cases[] = {
      {0, "     ", "     ", "     "},         {1, "┌───┐", "│   │", "└───┘"},
      {2, "╔═══╗", "║   ║", "╚═══╝"},         {3, "╓───╖", "║   ║", "╙───╜"},
      {4, "╒═══╕", "│   │", "╘═══╛"},         {5, "░░░░░", "░   ░", "░░░░░"},
      {6, "▒▒▒▒▒", "▒   ▒", "▒▒▒▒▒"},         {7, "▓▓▓▓▓", "▓   ▓", "▓▓▓▓▓"},
      {8, "█████", "█   █", "█████"},         {9, "▀▀▀▀▀", "     ", "     "},
      {10, "▀▀▀▀▀", "     ", "▄▄▄▄▄"},        {11, "─────", "     ", "─────"},
      {12, "═════", "     ", "═════"},        {13, "│   │", "│   │", "│   │"},
      {14, "║   ║", "║   ║", "║   ║"},        {15, "◄───┐", "│   │", "└───┘"},
      {16, "◄═══╗", "║   ║", "╚═══╝"},        {17, "■───■", "│   │", "■───■"},
      {18, "█───█", "│   │", "█───█"},        {19, "┼───┼", "│   │", "┼───┼"},
      {256 + '*', "*****", "*   *", "*****"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    int h = Show(5, 10, 3, 5, c.style);
    EXPECT_EQ(Lines(virt::Rect(5, 10, 3, 5)), Lines({c.top, c.middle, c.bottom}));
    CloseWindow(h);
  }
}

TEST_F(WindowTest, ShadowKeepsCharactersInTheWindowBackgroundOnBlack) {
  PrintScreen(9, 1, 0x07, std::string(80, 'x'));
  PrintScreen(5, 1, 0x07, std::string(80, 'y'));
  // The window covers rows 5-9 and columns 10-19, and its shadow lies one cell down and to the
  // right: column 20 from row 6, and row 10 from column 11. The window's background 3 becomes the
  // foreground there, on black.
  int h = Show(5, 10, 5, 10, 1, 2, 0, MakeAttr(14, 3));
  EXPECT_EQ(virt::CharAt(9, 20), 'x');
  EXPECT_EQ(virt::AttrAt(9, 20), 0x03);  // right side
  EXPECT_EQ(virt::AttrAt(6, 20), 0x03);
  EXPECT_EQ(virt::AttrAt(5, 20), 0x07);   // beside the top row: no shadow
  EXPECT_EQ(virt::AttrAt(10, 11), 0x03);  // bottom side
  EXPECT_EQ(virt::AttrAt(10, 10), 0x07);
  CloseWindow(h);
  // Closing restores the shadow cells as well as those under the window, so the area saved at
  // display has to include both.
  EXPECT_EQ(virt::AttrAt(9, 20), 0x07);
  EXPECT_EQ(virt::RowText(5, 1, 12), "yyyyyyyyyyyy");
}

TEST_F(WindowTest, TitlesSitOnTheFrame) {
  // Positions 1 to 3 are left, centre and right on the top border, 4 to 6 the same on the bottom
  // one. A title on the left or right leaves one border character next to the corner.
  struct Case {
    int pos;
    int row;
    const char* text;
  } cases[] = {
      {1, 3, "┌─Log─────────┐"}, {2, 3, "┌─────Log─────┐"}, {3, 3, "┌─────────Log─┐"},
      {4, 7, "└─Log─────────┘"}, {5, 7, "└─────Log─────┘"}, {6, 7, "└─────────Log─┘"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    int h = Show(3, 5, 5, 15);
    SetWindowTitle(c.pos, "Log");
    EXPECT_EQ(virt::RowText(c.row, 5, 15), c.text);
    CloseWindow(h);
  }
  int h = Show(3, 5, 5, 8);
  SetWindowTitle(1, "A long title that is cut");
  // The window keeps the first 20 characters of a title. The frame then shows as many as fit: at
  // width 8 that is five, from the third column up to the corner.
  EXPECT_EQ(GetWindowInfo(h).title, "A long title that is");
  EXPECT_EQ(virt::RowText(3, 5, 8), "┌─A lon┐");
}

TEST_F(WindowTest, ScrollBarsInTheFrame) {
  int h = NewWindowHandle();
  DefineWindow(h, 20, 12, WHITE_ON_BLUE, 1, 0, 0, WF_VSCROLL | WF_HSCROLL);
  DisplayWindow(h, 2, 2, 7, 12);
  // right column: ↑ at row 2, thumb at row 2 + 1, ↓ at height - 1
  EXPECT_EQ(Lines(virt::Rect(2, 13, 7, 1)), Lines({"┐", "↑", "█", "░", "░", "↓", "┘"}));
  EXPECT_EQ(virt::RowText(8, 2, 12), "└←█░░░░░░░→┘");
  // Drawing the bars by themselves changes the horizontal thumb from the full block to a shaded
  // one; its place stays the same.
  DrawScrollBars();
  EXPECT_EQ(virt::RowText(8, 2, 12), "└←▓░░░░░░░→┘");
}

TEST_F(WindowTest, PrintAtWritesTheTopWindowAndClipsAtTheLineEnd) {
  int h = Show(3, 5, 5, 12);  // 10 cells per line
  // PrintAt changes the screen cells without a flush, so the count taken here must still hold
  // after it.
  int flushes = virt::Flushes();
  // Column 8 of 10 leaves room for three characters. The rest is cut and does not wrap to the next
  // line.
  PrintAt(1, 8, 0x1E, "abcdef");
  EXPECT_EQ(virt::RowText(4, 5, 12), "│       abc│");
  EXPECT_EQ(virt::AttrAt(4, 13), 0x1E);
  EXPECT_EQ(virt::Flushes(), flushes);
  PrintAt(9, 1, 0x1E, "off the end");  // beyond the virtual rows: nothing
  PrintCentred(2, 0x1E, "mid");        // 12 / 2 - 3 / 2 = column 5
  EXPECT_EQ(virt::RowText(5, 5, 12), "│    mid   │");
  // The hot letter is found by its character: 'v' is the third of "Save", so the attribute 0x1C
  // falls on screen column 5 + 3 = 8.
  PrintWithHotLetter(3, 1, 0x1E, "Save", 0x1C, 'v');
  EXPECT_EQ(virt::AttrAt(6, 8), 0x1C);
  EXPECT_EQ(virt::AttrAt(6, 7), 0x1E);
  (void)h;
}

TEST_F(WindowTest, PrintingIntoALowerWindowShowsAtItsNextRedraw) {
  int low = Show(3, 5, 6, 20);
  int high = Show(5, 10, 6, 20);
  // Selecting a window makes it the target of printing but does not raise it.
  SelectWindow(low);
  PrintAt(1, 1, WHITE_ON_BLUE, "hidden text");
  // Screen row 4 is not covered by the upper window, which starts at row 5. The text is held back
  // because its window is not the top one, not because something lies over it.
  EXPECT_EQ(virt::RowText(4, 6, 11), "           ");
  CloseWindow(high);  // the area saved under it comes back as it was
  EXPECT_EQ(virt::RowText(4, 6, 11), "           ");
  RefreshWindow();
  EXPECT_EQ(virt::RowText(4, 6, 11), "hidden text");
}

TEST_F(WindowTest, ScreenEchoOffWritesOnlyTheVirtualScreen) {
  Show(3, 5, 6, 20);
  SetScreenEcho(0);
  PrintAt(1, 1, WHITE_ON_BLUE, "later");
  EXPECT_EQ(virt::RowText(4, 6, 5), "     ");
  // The refresh copies the window's own cells to the screen although the echo is still off.
  RefreshWindow();
  EXPECT_EQ(virt::RowText(4, 6, 5), "later");
}

TEST_F(WindowTest, ClosingLevel2Of4LeavesTheOthersAsIfItHadNeverBeenOpened) {
  // Place, style and label depend on i and not on how many windows are open, so leaving out the
  // second one gives the other three exactly as they are with it.
  auto open = [](bool withSecond) {
    FillNoise();
    int hs[4];
    for (int i = 0; i < 4; ++i) {
      if (i == 1 && !withSecond) {
        hs[i] = 0;
        continue;
      }
      hs[i] = Show(3 + 3 * i, 5 + 6 * i, 8, 30, 1 + i % 4, 2);
      PrintAt(1, 1, MakeAttr(14, 1), Label("window ", i));
    }
    return std::vector<int>(hs, hs + 4);
  };
  std::vector<int> hs = open(true);
  CloseWindow(hs[1]);
  EXPECT_EQ(StackDepth(), 3);
  EXPECT_EQ(WindowAtLevel(1), hs[0]);
  EXPECT_EQ(WindowAtLevel(2), hs[2]);
  EXPECT_EQ(WindowAtLevel(3), hs[3]);
  std::vector<screen::Cell> after = Snapshot();

  while (StackDepth() > 0) CloseTopWindow();
  // The second run starts from a fresh toolkit, so nothing left by the first can make the two
  // snapshots agree.
  virt::ResetToolkit();
  open(false);
  // This compares the whole screen, including the noise and the shadows where the closed window
  // used to overlap its neighbours.
  EXPECT_EQ(after, Snapshot()) << virt::ScreenDump();
  while (StackDepth() > 0) CloseTopWindow();
  FillNoise();
  std::vector<screen::Cell> bare = Snapshot();
  // Everything closed: the screen is back as it was.
  open(true);
  while (StackDepth() > 0) CloseTopWindow();
  EXPECT_EQ(bare, Snapshot());
}

TEST_F(WindowTest, RecompositionReachesTheScreenInOneUpdate) {
  int a = Show(3, 5, 8, 30);
  Show(6, 10, 8, 30);
  Show(9, 15, 8, 30);
  int flushes = virt::Flushes();
  HideWindow(a);
  ShowWindow(a);
  MoveWindow(a, 4, 6);
  // Hiding, showing and moving change the cells but flush nothing themselves, so no half-composed
  // state is sent out between the calls.
  EXPECT_EQ(virt::Flushes(), flushes);
  // Showing a hidden window puts it on top, not back at its old level 1, and the move keeps it
  // there.
  EXPECT_EQ(WindowAtLevel(3), a);
  EXPECT_EQ(GetWindowInfo(a).top, 4);
}

TEST_F(WindowTest, RaisingALowerWindowPutsItOnTop) {
  int a = Show(3, 5, 8, 30);
  PrintAt(1, 1, WHITE_ON_BLUE, "first");
  int b = Show(4, 3, 8, 30);
  // Row 4 is the first window's first client row and the second one's top border, so the border
  // hides the text until the first window is raised.
  EXPECT_EQ(virt::RowText(4, 6, 5), "─────");
  // ShowWindow on a window that is already shown raises it and makes it current; the other one
  // drops to level 1.
  ShowWindow(a);
  EXPECT_EQ(WindowAtLevel(2), a);
  EXPECT_EQ(WindowAtLevel(1), b);
  EXPECT_EQ(virt::RowText(4, 6, 5), "first");
  EXPECT_EQ(CurrentWindow(), a);
}

TEST_F(WindowTest, HiddenWindowKeepsItsContentsAndPlace) {
  PrintScreen(5, 1, 0x07, std::string(80, '.'));
  int h = Show(4, 10, 5, 20);
  PrintAt(1, 2, WHITE_ON_BLUE, "kept");
  // Hiding gives back the dots beneath, while the text stays in the window's own cells for the
  // next ShowWindow.
  HideWindow(h);
  EXPECT_FALSE(WindowShown(h));
  EXPECT_EQ(virt::RowText(5, 10, 20), std::string(20, '.'));
  ShowWindow(h);
  EXPECT_EQ(virt::RowText(5, 10, 20), "│ kept             │");
}

TEST_F(WindowTest, ReleasingAPoolBlockKeepsLaterContents) {
  int a = NewWindowHandle();
  DefineWindow(a, 10, 40, WHITE_ON_BLUE, 1, 0, 0, 0);
  int b = NewWindowHandle();
  DefineWindow(b, 6, 22, MakeAttr(0, 7), 1, 0, 0, 0);
  // DefineWindow makes the new window current, so text can go into its cells before it is
  // displayed.
  PrintAt(2, 3, MakeAttr(0, 7), "second");
  int c = NewWindowHandle();
  DefineWindow(c, 4, 12, MakeAttr(0, 3), 2, 0, 0, 0);
  PrintAt(1, 1, MakeAttr(0, 3), "third");
  int freeBefore = detail::PoolFreeCells();
  CloseWindow(a);
  // The first window held 10 * 40 = 400 cells, and all of them are free again.
  EXPECT_EQ(detail::PoolFreeCells(), freeBefore + 400);
  // Releasing a block moves the later ones down, so a cell pointer taken before a CloseWindow may
  // no longer point at its window. The window's own pointer has to follow its block.
  EXPECT_EQ(detail::WindowCells(b), detail::PoolBlock(b));
  DisplayWindow(b, 2, 2, 6, 22);
  DisplayWindow(c, 12, 40, 4, 12);
  EXPECT_EQ(virt::RowText(4, 5, 6), "second");
  EXPECT_EQ(virt::RowText(13, 41, 5), "third");
  // Block of b starts where a's did.
  EXPECT_EQ(detail::WindowCells(b) + 6 * 22, detail::WindowCells(c));
}

// The next current window is looked for by handle number, downwards from the window now on top,
// and not by stack order. Handles must therefore be given out in the order a, b, menu, c for this
// test to hold.
TEST_F(WindowTest, ClosingTheCurrentWindowPassesOverMenus) {
  int a = Show(2, 2, 5, 20);
  int b = Show(3, 3, 5, 20);
  int menu = NewWindowHandle();
  DefineWindow(menu, 5, 20, WHITE_ON_BLUE, 1, 0, 0, WF_NOTNEXT | WF_NOFRAME);
  DisplayWindow(menu, 4, 4, 5, 20);
  int c = Show(5, 5, 5, 20);
  ASSERT_EQ(CurrentWindow(), c);
  CloseWindow(c);  // the menu is on top now: the handle one below it is current
  EXPECT_EQ(CurrentWindow(), menu - 1);
  EXPECT_EQ(CurrentWindow(), b);
  CloseWindow(b);  // the walk from the menu reaches a free handle: none
  EXPECT_EQ(CurrentWindow(), 0);
  SelectWindow(menu);
  CloseWindow(a);  // closing another window leaves the current one alone
  EXPECT_EQ(CurrentWindow(), menu);
}

TEST_F(WindowTest, MoveResizeAndScrollRedrawInPlace) {
  int h = NewWindowHandle();
  DefineWindow(h, 20, 30, WHITE_ON_BLUE, 1, 0, 0, WF_VSCROLL);
  // The lines go into the virtual screen before display, including those the viewport will not
  // show at first.
  for (int r = 1; r <= 20; ++r) PrintAt(r, 1, WHITE_ON_BLUE, Label("line ", r));
  DisplayWindow(h, 2, 2, 8, 30);
  EXPECT_EQ(virt::RowText(3, 3, 6), "line 1");
  ScrollWindowTo(h, 5, 1);
  EXPECT_EQ(virt::RowText(3, 3, 6), "line 5");
  // The thumb uses whole-number division: 16 / 13 is 1, and plus 1 the thumb stands at 2.
  EXPECT_EQ(GetWindowInfo(h).vThumb, 4 * 4 / 13 + 1);
  MoveWindow(h, 10, 20);
  EXPECT_EQ(virt::RowText(11, 21, 6), "line 5");
  EXPECT_EQ(virt::RowText(3, 3, 6), "      ");
  // Full height: pushed back up onto the screen, and the viewport pulled
  // back inside the virtual screen.
  ResizeWindow(h, 20, 30);
  WindowInfo w = GetWindowInfo(h);
  EXPECT_EQ(w.height, 20);
  // Twenty rows from row 10 would end at row 29, so the top moves up to 25 - 20 + 1 = 6.
  EXPECT_EQ(w.top, 6);
  EXPECT_EQ(w.scrollRow, 1);
  EXPECT_EQ(virt::RowText(7, 21, 6), "line 1");
}

TEST_F(WindowTest, OpenEffectsGrowInVisibleSteps) {
  int flushes = virt::Flushes();
  int h = NewWindowHandle();
  DefineWindow(h, 10, 30, WHITE_ON_BLUE, 2, 2, 1, 0);
  DisplayWindow(h, 5, 20, 10, 30);
  std::vector<screen::Cell> grown = Snapshot();
  // 8 steps from 2 rows to 10, each flushed and followed by a 25 ms pause.
  EXPECT_EQ(virt::NowMs(), 8 * 25);
  EXPECT_GE(virt::Flushes() - flushes, 8);
  CloseWindow(h);
  int plain = NewWindowHandle();
  DefineWindow(plain, 10, 30, WHITE_ON_BLUE, 2, 2, 0, 0);
  DisplayWindow(plain, 5, 20, 10, 30);
  EXPECT_EQ(grown, Snapshot());
  // The clock of the virtual screen still shows the pauses of the first window: without an effect
  // a display takes no time.
  EXPECT_EQ(virt::NowMs(), 8 * 25);
}

TEST_F(WindowTest, EveryOpenEffectEndsWithTheSameWindow) {
  // Over noise, a cell that an effect draws outside the window or fails to give back shows up as a
  // difference.
  FillNoise();
  std::vector<screen::Cell> base = Snapshot();
  int plain = NewWindowHandle();
  DefineWindow(plain, 9, 33, WHITE_ON_BLUE, 1, 4, 0, 0);
  DisplayWindow(plain, 6, 20, 9, 33);
  std::vector<screen::Cell> expected = Snapshot();
  CloseWindow(plain);
  for (int effect = 1; effect <= 11; ++effect) {
    SCOPED_TRACE(effect);
    int h = NewWindowHandle();
    DefineWindow(h, 9, 33, WHITE_ON_BLUE, 1, 4, effect, 0);
    DisplayWindow(h, 6, 20, 9, 33);
    // Whatever steps an effect takes, it must end with the same cells as the plain display, the
    // shadow included.
    EXPECT_EQ(expected, Snapshot());
    CloseWindow(h);
    EXPECT_EQ(base, Snapshot());
  }
}

TEST_F(WindowTest, MonochromeDisplayTranslatesAttributes) {
  // The adapter class is set before InitWindowManager, so that the manager starts with the
  // monochrome display.
  virt::SetAdapterClass(5);
  InitWindowManager();
  int h = Show(3, 3, 5, 20, 1, 0, 0, MakeAttr(14, 1));
  // Bright yellow on blue, 0x1E, turns into bright white on black. Below, black on cyan becomes
  // reverse video, 0x70, and grey on blue the normal 0x07; PrintScreen translates as windows do.
  EXPECT_EQ(GetWindowInfo(h).textAttr, 0x0F);
  PrintAt(1, 1, MakeAttr(0, 3), "rev");
  EXPECT_EQ(virt::AttrAt(4, 4), 0x70);
  PrintScreen(20, 1, MakeAttr(7, 1), "plain");
  EXPECT_EQ(virt::AttrAt(20, 1), 0x07);
}

TEST_F(WindowTest, PrintCursorAndClearWindow) {
  Show(3, 3, 5, 20);
  SetPrintCursor(2, 3, 0x1E);
  // Each PrintText goes on where the last one ended, so the two calls give one word.
  PrintText("ab");
  PrintText("cd");
  EXPECT_EQ(virt::RowText(5, 6, 4), "abcd");
  ClearWindow();
  EXPECT_EQ(virt::RowText(5, 6, 4), "    ");
  // ClearWindow also sends the print cursor back to client row 1, column 1, which is screen row 4,
  // column 4.
  PrintText("x");
  EXPECT_EQ(virt::CharAt(4, 4), 'x');
}

TEST_F(WindowTest, FatalMessagesReadExactly) {
  struct Case {
    void (*f)();
    const char* message;
  } cases[] = {
      {[] {
         DefineWindow(5, 5, 10, 0x1F, 1, 0, 0, 0);
         DefineWindow(5, 5, 10, 0x1F, 1, 0, 0, 0);
       },
       "Window 5 is already open"},
      {[] { DisplayWindow(7, 1, 1, 5, 5); }, "Window 7  not open"},
      {[] { CloseWindow(3); }, "Window 3  not open"},
      {[] { CloseTopWindow(); }, "No window to remove"},
      {[] { DefineWindow(0, 5, 10, 0x1F, 1, 0, 0, 0); }, "Duplicate virtual handle: 0 "},
      {[] {
         // Thirty windows can be open at once, so the last of these 31 calls is the one that
         // fails.
         for (int i = 0; i < 31; ++i) OpenWindow(1, 1, 3, 3, 0x1F, 0, 0, 0);
       },
       "Out of virtual handles: 0 "},
      {[] { detail::PoolRelease(0); }, "Bad virtual handle: 0 "},
      {[] {
         // An owner may hold one block at a time, so the second request is refused although there
         // is room for it.
         detail::PoolAllocate(254, 10);
         detail::PoolAllocate(254, 10);
       },
       "Duplicate virtual handle: 254 "},
      {[] {
         // Owners 100 to 226 take 127 blocks; the request of 227 is the one refused, and the
         // message names it.
         for (int owner = 100; owner <= 227; ++owner) detail::PoolAllocate(owner, 1);
       },
       "Out of virtual handles: 227 "},
      {[] {
         // The message gives the number of the block asked for, the cell where it would start,
         // just behind the first 100, and its size.
         detail::PoolAllocate(253, 100);
         detail::PoolAllocate(254, 31899);
       },
       "Out of virtual memory at Ptr: 2 Loc: 100 Size: 31899 "},
      // Sizes from a damaged resource are refused, never overflowed.
      {[] {
         // The first window takes 5 * 10 = 50 cells, hence Loc 50. Five times INT_MAX does not fit
         // an int, and the size reported is INT_MAX itself.
         DefineWindow(1, 5, 10, 0x1F, 1, 0, 0, 0);
         DefineWindow(2, 5, INT_MAX, 0x1F, 1, 0, 0, 0);
       },
       "Out of virtual memory at Ptr: 2 Loc: 50 Size: 2147483647 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A fatal error can leave windows open and pool blocks taken, so the toolkit is reset before
    // each case.
    virt::ResetToolkit();
    EXPECT_EQ(FatalOf(c.f), c.message);
  }
}

TEST_F(WindowTest, FullStackIsFatal) {
  ToolkitCapacities caps;
  caps.stackLevels = 3;
  SetToolkitCapacities(caps);
  // The new limits are set first and the manager started again after them, before any window
  // opens.
  InitWindowManager();
  for (int i = 0; i < 3; ++i) Show(2 + i, 2 + i, 3, 10);
  int h = NewWindowHandle();
  DefineWindow(h, 3, 10, 0x1F, 1, 0, 0, 0);
  try {
    // Defining the fourth window succeeds, as it takes no stack level; displaying it is what
    // fails.
    DisplayWindow(h, 10, 10, 3, 10);
    FAIL() << "a fourth window was pushed";
  } catch (const screen::FatalError& e) {
    EXPECT_STREQ(e.what(), "Too many windows on stack 3 ");
  }
}

TEST_F(WindowTest, SaveBufferRefusesAnAreaThatDoesNotFit) {
  ToolkitCapacities caps;
  caps.saveBufferCells = 300;
  SetToolkitCapacities(caps);
  InitWindowManager();
  FillNoise();
  // The area under this window takes 200 of the 300 cells, so the equally large area under the
  // next one cannot fit.
  Show(2, 2, 10, 20);  // 200 cells of noise, stored raw
  int h = NewWindowHandle();
  DefineWindow(h, 10, 20, 0x1F, 1, 0, 0, 0);
  std::vector<screen::Cell> before = Snapshot();
  try {
    DisplayWindow(h, 12, 40, 10, 20);
    FAIL() << "the area was pushed past the end of the save buffer";
  } catch (const screen::FatalError& e) {
    EXPECT_STREQ(e.what(), "Memory resources exhausted");
  }
  // The refusal comes before anything is drawn or pushed, so the screen and the stack stay as they
  // were.
  EXPECT_EQ(before, Snapshot());
  EXPECT_EQ(StackDepth(), 1);
}

TEST_F(WindowTest, ThirtyStackedWindowsFitTheSaveBuffer) {
  FillNoise();
  std::vector<screen::Cell> base = Snapshot();
  for (int i = 0; i < 30; ++i) {
    // The last column is 1 + 2 * 29 = 59 and the lowest row 12, so even with their shadows the
    // windows fit on the screen and none is moved.
    Show(1 + i % 12, 1 + 2 * i, 12, 20, 1 + i % 4, 2);
    PrintAt(1, 1, MakeAttr(14, 1), Label("n", i));
  }
  EXPECT_EQ(StackDepth(), 30);
  while (StackDepth() > 0) CloseTopWindow();
  EXPECT_EQ(base, Snapshot());
}

TEST_F(WindowTest, WindowsLargerThanTheScreenAreShownAtScreenSize) {
  int h = NewWindowHandle();
  DefineWindow(h, 60, 100, WHITE_ON_BLUE, 1, 2, 0, 0);
  DisplayWindow(h, 1, 1, 60, 100);
  WindowInfo w = GetWindowInfo(h);
  EXPECT_EQ(w.height, 25);
  EXPECT_EQ(w.width, 80);
  // The frame follows the shown size and not the defined one, so the bottom border is on row 25.
  EXPECT_EQ(virt::RowText(25, 1, 3), "└──");
  CloseWindow(h);
}

TEST_F(WindowTest, ScreenContentsCanBeTakenBackIntoTheWindow) {
  int h = NewWindowHandle();
  DefineWindow(h, 5, 20, WHITE_ON_BLUE, 1, 0, 0, WF_NOFRAME);
  DisplayWindow(h, 4, 4, 5, 20);
  // PrintScreen paints the screen and not the window's cells; without the copy that follows, the
  // refresh below would wipe the text out.
  PrintScreen(5, 6, 0x4E, "painted");
  detail::CopyScreenToWindow(h);
  Show(3, 3, 8, 30);
  CloseTopWindow();
  RefreshWindow();
  EXPECT_EQ(virt::RowText(5, 6, 7), "painted");
  EXPECT_EQ(virt::AttrAt(5, 6), 0x4E);
}

// A window as large as the screen with its shadow above and to the left has
// no room for the shadow: the window stays whole on the screen, and taking
// the screen back into it reads only screen cells.
TEST_F(WindowTest, AFullScreenWindowStaysOnTheScreenWhateverItsShadow) {
  for (int shadow = 1; shadow <= 4; ++shadow) {
    SCOPED_TRACE(shadow);
    int h = NewWindowHandle();
    DefineWindow(h, 25, 80, WHITE_ON_BLUE, 0, shadow, 0, WF_NOFRAME);
    DisplayWindow(h, 1, 1, 25, 80);
    EXPECT_EQ(GetWindowInfo(h).top, 1);
    EXPECT_EQ(GetWindowInfo(h).left, 1);
    PrintAt(25, 80, WHITE_ON_BLUE, "m");
    EXPECT_EQ(virt::CharAt(25, 80), 'm');
    PrintScreen(25, 1, WHITE_ON_BLUE, "SQ");
    detail::CopyScreenToWindow(h);
    // The cells run row by row from index 0, so 24 * 80 + 79 is row 25, column 80, and 24 * 80 + 1
    // is the Q in column 2.
    const screen::Cell* cells = detail::WindowCells(h);
    EXPECT_EQ(screen::CellChar(cells[24 * 80 + 79]), 'm');
    EXPECT_EQ(screen::CellChar(cells[24 * 80 + 1]), 'Q');
    CloseWindow(h);
  }
}

TEST_F(WindowTest, ShadowsFallOnTheirSide) {
  // Shadows 1 and 2 fall below, 3 and 4 above; 1 and 3 lie to the left, 2 and 4 to the right. For
  // shadow 1 the corner at row 10, column 9 is shaded, and row 4, column 20 is not.
  struct Case {
    int shadow;
    int shadedRow, shadedCol;  // a shaded cell beside the window at rows 5-9, columns 10-19
    int clearRow, clearCol;    // the opposite corner of the saved rectangle stays as it was
  } cases[] = {
      {1, 10, 9, 4, 20},
      {2, 10, 20, 4, 9},
      {3, 4, 9, 10, 20},
      {4, 4, 20, 10, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shadow);
    int h = Show(5, 10, 5, 10, 1, c.shadow, 0, MakeAttr(14, 5));
    EXPECT_EQ(virt::AttrAt(c.shadedRow, c.shadedCol), 0x05);
    EXPECT_EQ(virt::AttrAt(c.clearRow, c.clearCol), 0x07);
    CloseWindow(h);
    EXPECT_EQ(virt::AttrAt(c.shadedRow, c.shadedCol), 0x07);
  }
}

TEST_F(WindowTest, ButtonAreaDoesNotScroll) {
  int h = NewWindowHandle();
  DefineWindow(h, 30, 20, WHITE_ON_BLUE, 1, 0, 0, WF_BUTTONAREA);
  for (int r = 1; r <= 30; ++r) PrintAt(r, 1, WHITE_ON_BLUE, Label("t", r));
  DisplayWindow(h, 2, 2, 8, 20);  // six client rows: four of text, two of buttons
  EXPECT_EQ(virt::RowText(3, 3, 3), "t1 ");
  EXPECT_EQ(virt::RowText(6, 3, 3), "t4 ");
  EXPECT_EQ(virt::RowText(7, 3, 3), "   ");
  // Scrolling moves the text rows alone: text row 10 comes to the first client row.
  ScrollWindowTo(h, 10, 1);
  EXPECT_EQ(virt::RowText(3, 3, 3), "t10");
  // In the button area a row means a place in the window and not in the scrolled text, so row 6 is
  // at screen row 2 + 6 = 8. PlaceCursor below counts the same way.
  PrintAt(6, 2, WHITE_ON_BLUE, "< Ok >");  // the bottom client row, wherever the text is
  EXPECT_EQ(virt::RowText(8, 4, 6), "< Ok >");
  PlaceCursor(6, 4);
  EXPECT_EQ(screen::CursorRow(), 8);
  EXPECT_EQ(screen::CursorCol(), 6);
}

namespace {

// The guard closes its window on a return, leaves one that is gone already
// alone (no fatal error for a closed handle), and does not touch another
// window that got the same handle since.
TEST_F(WindowTest, AGuardClosesItsWindowOnceAndOnlyItsOwn) {
  int handle = 0;
  {
    tui::WindowGuard guard(Show(2, 2, 5, 20, 0));
    handle = guard.Handle();
    EXPECT_TRUE(WindowOpen(handle));
  }
  EXPECT_FALSE(WindowOpen(handle));
  {
    tui::WindowGuard guard(Show(2, 2, 5, 20, 0));
    CloseWindow(guard.Handle());  // as its close box would
    // This window takes over the handle number that the guard still holds, so the guard must tell
    // windows apart by more than the number.
    const int again = Show(3, 3, 5, 20, 0);
    EXPECT_EQ(again, guard.Handle()) << "the handle is given out again";
  }
  EXPECT_EQ(StackDepth(), 1) << "the new window of the same handle stays";
  {
    tui::WindowGuard guard(Show(2, 2, 5, 20, 0));
    // After an explicit Close the guard has nothing left to do at the end of its scope, so the
    // depth is 1 both here and after it.
    guard.Close();
    EXPECT_EQ(StackDepth(), 1);
  }
  EXPECT_EQ(StackDepth(), 1);
}

}  // namespace
