// The menu bar, its pull-downs and pop-up menus, driven by keys and mouse
// through the virtual screen.
#include <gtest/gtest.h>

#include "support/screen_test.h"
#include "tui/menufile.h"
#include "tui/menustate.h"
#include "tui/resfile.h"

namespace {

using namespace tui;
using menufile::Item;
using menufile::Menu;
using screen::MouseAction;
using screen::MouseButton;

// Checks that the menus answer scripted keys and clicks with the right drawing, state and choice
// code. Entry and TestMenus build a resource file in memory, MenuTest::SetUp loads it and enables
// the bar, and the tests queue input with the virt calls, let Choice drain it through GetEvent,
// then compare screen cells, menu state and the code. A code is the menu number times 100 plus the
// item index, so Save, item 3 of menu 1, gives 103. PopupTest builds on the same setup with the
// bar disabled.
Item Entry(std::uint8_t kind, const char* text = "", char hot = 0, int topic = 0) {
  return Item{kind, std::uint16_t(topic), std::uint8_t(hot), text};
}

// File (items: Open, separator, Save, Later (never selectable), Beep (checked)),
// Edit (Cut and a separator), Quit (no items). Titles at columns 3, 9 and 15.
res::Bytes TestMenus() {
  // Item 0 is the title, and separators take an index too, so Save is item 3 and Beep item 5. Item
  // n of a pull-down is on screen row 2 + n, and the window is Width + 4 columns wide: 8 gives the
  // 12 columns that the tests read. Changing the order or the widths moves the rows, columns and
  // codes expected below.
  Menu file;
  file.Width = 8;
  // The blank that starts an item's text is a cell of its own: a checked item shows its mark
  // there, as in "√Beep".
  file.Items = {Entry(0x81, "File", 'F', 1100),
                Entry(0x81, " Open", 'O', 1101),
                Entry('}'),
                Entry(0x81, " Save", 'S', 1103),
                Entry(0x80, " Later", 'L', 1104),
                Entry(0x82, " Beep", 'B', 1105)};
  Menu edit;
  edit.Width = 6;
  edit.Items = {Entry(0x81, "Edit", 'E', 1200), Entry(0x81, " Cut", 'C', 1201), Entry('}')};
  Menu quit;
  // With a title alone there is nothing to pull down, and choosing it gives item 0, hence code
  // 300.
  quit.Items = {Entry(0x81, "Quit", 'Q', 1300)};
  Menu pick;
  pick.Width = 6;
  // The last item cannot be chosen, so wrapping has to pass over it as well as over the separator.
  pick.Items = {Entry(0x81, "Pick", 'P'), Entry(0x81, " Red", 'R', 2201), Entry('}'),
                Entry(0x81, " Blue", 'B', 2203), Entry(0x80, " Gone", 'G')};
  res::ResourceImage image;
  image.Set(res::SECTION_MENU_BARS, 1, menufile::EncodeMenuBar({file, edit, quit}));
  image.Set(res::SECTION_MENUS, 2, menufile::EncodeSingleMenu(pick));
  image.Set(res::SECTION_COLOURS, 1, menufile::EncodeColours(menufile::Colours{}));
  res::Bytes bytes;
  std::string error;
  res::BuildResourceFile(image, bytes, error);
  return bytes;
}

// LIT is BAR with its two hex digits swapped, and HOT differs from BAR in the low digit only, so
// one cell's attribute tells idle, highlighted and hot letter apart.
constexpr Attr BAR = 0x70, LIT = 0x07, HOT = 0x74;

class MenuTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    int buttons = 0;
    MouseInit(buttons);
    SetToolkitOptions(ToolkitOptions{});
    res::Bytes bytes = TestMenus();
    ASSERT_EQ(detail::LoadMenusFrom(bytes, 1, 0), 0);
    // The 12 becomes the menu number of the pop-up: the tests open it as menu 12 and get codes
    // such as 1201.
    ASSERT_EQ(detail::LoadMenusFrom(bytes, 2, 12), 0);
    ASSERT_EQ(detail::LoadMenusFrom(bytes, 1, -1), 0);
    EnableMenuBar();
  }

  // Runs the event loop over the whole script; the choice code of the last
  // event 14, 0 when nothing was chosen.
  int Choice() {
    // Starts at 0 on every call, so a code from an earlier call cannot pass for a new one. If one
    // script makes several choices, the last code wins.
    int choice = 0;
    while (virt::Pending() > 0) {
      int event = GetEvent(0);
      events.push_back(event);
      // EV_MENU only tells that something was chosen; the code itself takes a second GetEvent
      // call.
      if (event == EV_MENU) choice = GetEvent(EV_MENU);
    }
    return choice;
  }
  // Looks through everything since the test began, because events is not cleared between calls of
  // Choice. A check that an event did not come must therefore stand before the input that does
  // cause it.
  bool Saw(int event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  bool PullDownShown() const { return detail::Bar().window != 0; }

  std::vector<int> events;
};

TEST_F(MenuTest, BarIsDrawnIdleWithTitlesTwoApart) {
  EXPECT_EQ(virt::RowText(1).substr(0, 20), "  File  Edit  Quit  ");
  for (int col : {1, 3, 9, 15, 80}) EXPECT_EQ(virt::AttrAt(1, col), BAR) << col;
}

// A title whose hot letter is an accented letter (code page 437) shows it
// like any other when the hot letters are shown.
TEST_F(MenuTest, AccentedHotLetterOfATitleIsShown) {
  // Slot 3 is Quit, and its item 0 is the title drawn at column 15. Where char is signed, 0x90 is
  // negative; the cast in Entry turns it back into the byte 0x90 that the text starts with.
  detail::Menus().menus[3].Items[0] = Entry(0x81, "\x90tat", char(0x90));
  EnableMenuBar();
  detail::SendMenuBar(MenuBarCommand::AltPressed);
  EXPECT_EQ(virt::CharAt(1, 15), 0x90);
  EXPECT_EQ(virt::AttrAt(1, 15), HOT);
  EXPECT_EQ(virt::AttrAt(1, 16), BAR);
}

TEST_F(MenuTest, AltLetterOpensPullDownOnFirstItem) {
  virt::Alt('F');
  EXPECT_EQ(Choice(), 0);
  // The rectangle is top, left, height and width: five items and two border lines make 7 rows.
  EXPECT_EQ(testing_support::Lines(virt::Rect(2, 2, 7, 12)),
            "┌──────────┐\n"
            "│  Open    │\n"
            "├──────────┤\n"
            "│  Save    │\n"
            "│  Later   │\n"
            "│ √Beep    │\n"
            "└──────────┘\n");
  EXPECT_EQ(virt::AttrAt(1, 3), LIT);  // title highlighted
  EXPECT_EQ(virt::AttrAt(3, 4), LIT);  // " Open": text and hot letter lit alike
  EXPECT_EQ(virt::AttrAt(3, 5), LIT);
  EXPECT_EQ(virt::AttrAt(5, 5), HOT);  // the S of " Save"
  EXPECT_EQ(CurrentHelpTopic(), 1101);
}

TEST_F(MenuTest, UpAndDownSkipSeparatorsAndInactiveItemsAndWrap) {
  struct Case {
    const char* keys;  // d = Down, u = Up
    int choice;
  };
  // The selectable items are 1, 3 and 5. Down goes 1, 3, 5 and back to 1, so "ddd" ends on 101; Up
  // from 1 wraps to 5, and a second Up passes Later (4) to reach 3.
  for (Case c : {Case{"", 101}, Case{"d", 103}, Case{"dd", 105}, Case{"ddd", 101}, Case{"u", 105},
                 Case{"uu", 103}}) {
    SCOPED_TRACE(c.keys);
    virt::Alt('F');
    for (const char* k = c.keys; *k; ++k) virt::ExtKey(*k == 'd' ? virt::DOWN : virt::UP);
    virt::Key(virt::ENTER);
    EXPECT_EQ(Choice(), c.choice);
    EXPECT_FALSE(PullDownShown());
  }
}

TEST_F(MenuTest, DownWithOneSelectableItemStaysOnIt) {
  virt::Alt('E');
  // The only other item is a separator, so each Down passes it and wraps back to Cut.
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 201);
}

TEST_F(MenuTest, RightOnLastTitleWrapsToFirstAndLeftOnFirstToLast) {
  virt::Alt('E');
  virt::ExtKey(virt::RIGHT);  // Quit: no items, no window
  virt::ExtKey(virt::RIGHT);  // File, wrapped
  EXPECT_EQ(Choice(), 0);
  EXPECT_EQ(detail::Bar().menu, 1);
  EXPECT_TRUE(PullDownShown());
  EXPECT_EQ(virt::RowText(3, 2, 12), "│  Open    │");

  // The bar keeps its state between calls of Choice, so this key starts from the File pull-down
  // left open above.
  virt::ExtKey(virt::LEFT);  // from the first title to the last
  EXPECT_EQ(Choice(), 0);
  EXPECT_EQ(detail::Bar().menu, 3);
  EXPECT_FALSE(PullDownShown());
}

TEST_F(MenuTest, TitleWithoutItemsIsChosenByEnterWithItemZero) {
  virt::Alt('E');
  virt::ExtKey(virt::RIGHT);
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 300);
}

TEST_F(MenuTest, AltLetterOfTitleWithoutItemsChoosesAndLeavesAltTapsWorking) {
  // The Alt letter alone chooses here; a title with items would open its pull-down and wait.
  virt::Alt('Q');
  EXPECT_EQ(Choice(), 300);
  EXPECT_EQ(detail::Bar().mode, detail::BarMode::Idle);
  virt::ExtKey(virt::F12);
  Choice();
  EXPECT_EQ(detail::Bar().mode, detail::BarMode::Title);
}

TEST_F(MenuTest, LetterInPullDownMovesToItsItemAndEnterChooses) {
  virt::Alt('F');
  virt::Text("b");  // Beep
  // If the letter moved the highlight to Later or closed the menu, the Enter below could not give
  // 105.
  virt::Text("l");  // Later cannot be chosen: the highlight stays
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 105);
}

TEST_F(MenuTest, EscTwiceReturnsTheBarToIdle) {
  virt::Alt('F');
  // Each Esc is drained by its own Choice, because one press undoes one level: first the
  // pull-down, then the highlighted title.
  virt::Key(virt::ESC);
  EXPECT_EQ(Choice(), 0);
  EXPECT_FALSE(PullDownShown());
  EXPECT_EQ(virt::RowText(3, 2, 12), std::string(12, ' '));  // the screen under it is back
  EXPECT_EQ(virt::AttrAt(1, 3), LIT);                        // title still highlighted
  EXPECT_FALSE(Saw(EV_ESC));                                 // the bar took the key

  virt::Key(virt::ESC);
  EXPECT_EQ(Choice(), 0);
  EXPECT_EQ(detail::Bar().mode, detail::BarMode::Idle);
  for (int col = 1; col <= 20; ++col) EXPECT_EQ(virt::AttrAt(1, col), BAR) << col;

  virt::Key(virt::ESC);  // nothing open: the program's own Esc
  Choice();
  EXPECT_TRUE(Saw(EV_ESC));
}

TEST_F(MenuTest, F12ActsAsAltTapForKeyboardMode) {
  virt::ExtKey(virt::F12);
  EXPECT_EQ(Choice(), 0);
  EXPECT_EQ(virt::AttrAt(1, 3), LIT);  // first title highlighted
  EXPECT_EQ(virt::AttrAt(1, 9), HOT);  // hot letters show while in keyboard mode
  // In keyboard mode the plain letter is enough to open Edit on its first item, which Enter then
  // chooses.
  virt::Text("e");
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 201);
}

TEST_F(MenuTest, AltTapHighlightsFirstTitleForTheKeyboard) {
  virt::AltTap();
  Choice();
  EXPECT_EQ(detail::Bar().mode, detail::BarMode::Title);
  EXPECT_EQ(virt::AttrAt(1, 3), LIT);
  // From a highlighted title, Down opens the pull-down on item 1 and does not also step on, so
  // Enter gives 101 and not 103.
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 101);
}

TEST_F(MenuTest, F1InPullDownAsksForHelpOnTheHighlightedItem) {
  virt::Alt('F');
  // Moves from Open (1101) to Save (1103), so the topic below shows that help follows the
  // highlight and not the title.
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::F1);
  Choice();
  EXPECT_TRUE(Saw(EV_F1));
  EXPECT_EQ(CurrentHelpTopic(), 1103);
}

TEST_F(MenuTest, DisabledBarIgnoresKeysAndClicks) {
  DisableMenuBar();
  virt::Alt('F');
  virt::Click(1, 4);
  EXPECT_EQ(Choice(), 0);
  EXPECT_FALSE(PullDownShown());
  EXPECT_EQ(virt::RowText(1).substr(0, 8), "  File  ");  // still drawn
}

TEST_F(MenuTest, ClickOpensTitleAndClickOnItemChooses) {
  virt::Click(1, 10);  // Edit
  EXPECT_EQ(Choice(), 0);
  EXPECT_TRUE(PullDownShown());
  // The window starts one column left of its title, at 8; the border and two blanks put the C at
  // column 11.
  virt::Click(3, 11);  // " Cut"
  EXPECT_EQ(Choice(), 201);
  EXPECT_FALSE(PullDownShown());
}

TEST_F(MenuTest, ClicksOnSeparatorsOrInactiveItemsChooseNothing) {
  // Such a click closes the pull-down without a choice, while the pop-up tested further down stays
  // open.
  for (int row : {4, 6}) {  // the separator, " Later"
    SCOPED_TRACE(row);
    virt::Click(1, 4);
    virt::Click(row, 5);
    EXPECT_EQ(Choice(), 0);
    EXPECT_FALSE(PullDownShown());
    EXPECT_EQ(detail::Bar().mode, detail::BarMode::Idle);
  }
}

TEST_F(MenuTest, SecondClickOnOpenTitleClosesIt) {
  virt::Click(1, 4);
  virt::Wait(100);  // two clicks, not a double click
  virt::Click(1, 4);
  EXPECT_EQ(Choice(), 0);
  EXPECT_FALSE(PullDownShown());
  EXPECT_EQ(detail::Bar().mode, detail::BarMode::Idle);
}

TEST_F(MenuTest, ClickOnTitleWithoutItemsChoosesIt) {
  virt::Click(1, 16);
  EXPECT_EQ(Choice(), 300);
}

TEST_F(MenuTest, ClickAwayFromTheMenusClosesThePullDown) {
  virt::Click(1, 4);
  virt::Click(20, 40);
  EXPECT_EQ(Choice(), 0);
  EXPECT_FALSE(PullDownShown());
}

TEST_F(MenuTest, DragFromTitleToItemChoosesOnRelease) {
  virt::Mouse(MouseAction::Press, MouseButton::Left, 1, 4);
  // No button is released on the way, so passing over another title must switch pull-downs and
  // choose nothing; only the release at row 5, item 3, gives a code.
  virt::Mouse(MouseAction::Move, MouseButton::Left, 1, 10);  // over Edit: its pull-down
  virt::Mouse(MouseAction::Move, MouseButton::Left, 1, 4);   // back to File
  virt::Mouse(MouseAction::Move, MouseButton::Left, 5, 6);   // down onto " Save"
  virt::Mouse(MouseAction::Release, MouseButton::Left, 5, 6);
  EXPECT_EQ(Choice(), 103);
}

class PopupTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The base setup has to run first, since it loads the menus and enables the bar. Disabled, the
    // bar leaves keys and clicks alone, so they can reach the pop-up.
    DisableMenuBar();
  }
  void Open(int autoChoose) {
    // The two zeros after the menu number leave the position open, and the window is then centred.
    OpenPopupMenu(12, 0, 0, 1, autoChoose, WF_CLOSE);
    info = GetWindowInfo(detail::PopupMenuWindow());
  }
  int ItemRow(int item) const { return info.top + item; }
  WindowInfo info{};
};

TEST_F(PopupTest, OpensCentredWithFirstItemHighlighted) {
  Open(0);
  EXPECT_EQ(info.height, 6);
  EXPECT_EQ(info.width, 10);
  // A width of 6 + 4 = 10 leaves 70 of the 80 columns, 35 on each side, so the window starts at
  // column 36.
  EXPECT_EQ(info.left, 36);
  EXPECT_EQ(virt::RowText(ItemRow(1), info.left, 10), "│  Red   │");
  EXPECT_EQ(virt::AttrAt(ItemRow(1), info.left + 2), LIT);
  EXPECT_EQ(CurrentHelpTopic(), 2201);
}

TEST_F(PopupTest, ArrowsSkipWhatCannotBeChosenAndEnterChooses) {
  struct Case {
    std::vector<std::uint8_t> keys;
    int choice;
  };
  // Right acts as Down and Left as Up. With items 1 and 3 selectable, one step either way reaches
  // 3 and two steps return to 1.
  for (const Case& c :
       {Case{{}, 1201}, Case{{virt::DOWN}, 1203}, Case{{virt::RIGHT, virt::RIGHT}, 1201},
        Case{{virt::UP}, 1203}, Case{{virt::LEFT, virt::LEFT}, 1201}}) {
    Open(0);
    for (std::uint8_t k : c.keys) virt::ExtKey(k);
    virt::Key(virt::ENTER);
    EXPECT_EQ(Choice(), c.choice);
    ClosePopupMenu();
  }
}

TEST_F(PopupTest, HotLetterMovesOrChoosesWithAutoChoose) {
  Open(0);
  virt::Text("b");
  EXPECT_EQ(Choice(), 0);
  // Without autoChoose the letter only moves the highlight, to item 3 because the separator
  // counts; with it the same letter gives the code at once.
  EXPECT_EQ(detail::Popup().item, 3);
  ClosePopupMenu();
  Open(1);
  virt::Text("b");
  EXPECT_EQ(Choice(), 1203);
}

TEST_F(PopupTest, EscIsEventSixteenAndCloseRestoresTheScreen) {
  std::string before = virt::RowText(ItemRow(1));
  Open(0);
  virt::Key(virt::ESC);
  Choice();
  EXPECT_TRUE(Saw(EV_ESC));
  ClosePopupMenu();
  EXPECT_EQ(detail::PopupMenuWindow(), 0);
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(PopupTest, MouseChoosesSelectableItemsOnly) {
  Open(0);
  // Item n is n rows below the top border, so these rows are the separator (2) and " Gone" (4).
  virt::Click(ItemRow(2), info.left + 4);  // the separator: stays open
  virt::Click(ItemRow(4), info.left + 4);  // " Gone": stays open
  EXPECT_EQ(Choice(), 0);
  EXPECT_NE(detail::PopupMenuWindow(), 0);
  virt::Click(ItemRow(3), info.left + 4);
  EXPECT_EQ(Choice(), 1203);
}

TEST_F(PopupTest, HorizontalBarLaysItemsOutOnOneRow) {
  OpenPopupBar(12, 5, 10, 0, WF_CLOSE);
  info = GetWindowInfo(detail::PopupMenuWindow());
  EXPECT_EQ(info.height, 3);
  EXPECT_EQ(info.width, 24);  // the separator between Red and Blue takes two cells
  EXPECT_EQ(virt::RowText(6, 10, 24), "│  Red     Blue   Gone │");
  virt::ExtKey(virt::RIGHT);
  virt::Key(virt::ENTER);
  EXPECT_EQ(Choice(), 1203);
  // The bar is still open after the first choice, so a second one needs no new OpenPopupBar. Red's
  // R is three cells right of the border at column 10.
  virt::Click(6, 13);  // " Red"
  EXPECT_EQ(Choice(), 1201);
}

}  // namespace
