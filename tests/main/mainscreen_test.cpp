// The main screen, its status lines and the main loop, through the virtual screen.
#include <cstring>

#include "main/mainloop.h"
#include "support/screen_test.h"

namespace {

using testing_support::ScreenTest;
namespace virt = tui::virt;

// Builds the main screen on the virtual screen and reads characters and colours back by row and
// column, both counted from 1. Each fixture test sets its own AppState, and Show paints the screen
// and then the status lines from it. Keys and the time are scripted before GetEvent or RunMainLoop
// runs, because those calls consume them. The title and LocationStatusText are checked as plain
// strings, without drawing.
class MainScreenTest : public ScreenTest {
 protected:
  app::AppState state;
  void Show() {
    app::BuildMainScreen(state);
    app::DrawStatusLines(state);
  }
};

TEST(MainScreenTitle, IsOneLineOf54CharactersNamingTheProduct) {
  std::string title = app::TITLE_LINE;
  // The title fills columns 14 to 67 of row 25, which keeps it clear of the clock at column 71.
  EXPECT_EQ(title.size(), 54u);
  EXPECT_NE(title.find("Creelbox"), std::string::npos);
  EXPECT_NE(title.find("Professional"), std::string::npos);
  EXPECT_NE(title.find("Fishing"), std::string::npos);
  EXPECT_NE(title.find("Database"), std::string::npos);
}

TEST_F(MainScreenTest, LayoutAndColours) {
  Show();
  for (int r = 2; r <= 24; ++r) {
    // Rows 22 and 23 carry the status lines and are checked separately below.
    if (r == 22 || r == 23) continue;
    for (int c = 1; c <= 80; ++c) {
      // ASSERT stops at the first wrong cell; EXPECT could report all 1680 of them.
      ASSERT_EQ(virt::CharAt(r, c), 255) << r << "," << c;
      ASSERT_EQ(virt::AttrAt(r, c), 0x13) << r << "," << c;
    }
  }
  EXPECT_EQ(virt::RowText(25, 3, 7), "F1=Help");
  EXPECT_EQ(virt::AttrAt(25, 3), 0x1E);
  EXPECT_EQ(virt::RowText(25, 14, 54), app::TITLE_LINE);
  EXPECT_EQ(virt::AttrAt(25, 14), 0x1F);
  EXPECT_EQ(virt::AttrAt(25, 1), 0x17);
  EXPECT_EQ(virt::AttrAt(25, 80), 0x17);
  EXPECT_EQ(virt::CharAt(25, 80), ' ');

  EXPECT_EQ(virt::RowText(23, 3, 26), "Current File : None Loaded");
  EXPECT_EQ(virt::AttrAt(23, 3), 0x13);
  EXPECT_EQ(virt::AttrAt(23, 18), 0x1E);
  // The label and value take 26 columns from column 3, so columns 29 to 80 must be blank.
  EXPECT_EQ(virt::RowText(23, 29, 52), std::string(52, ' ')) << "rest of the row cleared";
  EXPECT_EQ(virt::AttrAt(23, 80), 0x1E);
  // The label takes 15 columns, so the value starts at column 18; "None Selected" is padded to 21.
  EXPECT_EQ(virt::RowText(22, 3, 36), "    Location : None Selected        ");
  EXPECT_EQ(virt::AttrAt(22, 7), 0x13);
  EXPECT_EQ(virt::AttrAt(22, 18), 0x1E);
}

TEST_F(MainScreenTest, ClockRunsAtRow25Column71) {
  virt::SetTime(9, 5, 7);
  Show();
  tui::GetEvent(0);
  // Hour 9, minute 5 and second 7 must each be padded to two digits.
  EXPECT_EQ(virt::RowText(25, 71, 8), "09:05:07");
  EXPECT_EQ(virt::AttrAt(25, 71), 0x1F);
}

TEST(LocationStatus, PlaceNameRegionAndPadding) {
  struct Case {
    std::string location, shown;
  };
  // The first 20 characters are the place and the next two its region; the coordinates after them
  // are dropped. A text that ends before the region still gets its comma.
  const Case cases[] = {
      {"", "None Selected        "},
      {"Lake Erie           OH          41.5       81.7", "Lake Erie, OH" + std::string(22, ' ')},
      {"ABCDEFGHIJKLMNOPQRSTMN", "ABCDEFGHIJKLMNOPQRST, MN" + std::string(22, ' ')},
      {"Short", "Short, " + std::string(22, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(app::LocationStatusText(c.location), c.shown) << c.location;
}

TEST_F(MainScreenTest, StatusLinesShowTheStateAndEraseLongerOldValues) {
  state.CurrentFile = "/home/angler/logs/" + std::string(46, 'X');  // 64 characters
  state.CurrentLocation = "ABCDEFGHIJKLMNOPQRSTMN          41.5       81.7";
  Show();
  EXPECT_EQ(virt::RowText(22, 3, 63),
            "    Location : ABCDEFGHIJKLMNOPQRST, MN" + std::string(24, ' '));
  // Shortened to the row with a mark, keeping its start and its file name.
  EXPECT_EQ(virt::RowText(23, 18, 63), "/home/angler/log~" + std::string(46, 'X'));
  // These 65 characters must fit 63 columns: 31 from the start, the mark, and 31 from the end.
  // Above, the 46-character file name is kept whole, so only 16 characters of the start remain.
  state.CurrentFile = "/home/angler/fishing/logs/of/many/seasons/past/2027/BASS_TOUR.DBF";
  app::DrawStatusLines(state);
  EXPECT_EQ(virt::RowText(23, 3, 78),
            "Current File : /home/angler/fishing/logs/of/ma~seasons/past/2027/BASS_TOUR.DBF");

  // The screen is not rebuilt here, so DrawStatusLines itself must blank what the longer values
  // left.
  state.CurrentFile = "/tmp/A.DBF";
  state.CurrentLocation.clear();
  app::DrawStatusLines(state);
  EXPECT_EQ(virt::RowText(23, 3, 78), "Current File : /tmp/A.DBF" + std::string(53, ' '));
  EXPECT_EQ(virt::RowText(22, 3, 28), "    Location : None Selected");
}

// File names on disk are UTF-8; the screen holds code page 437.
TEST_F(MainScreenTest, ANonAsciiPathShowsItsOwnLetters) {
  const std::string path = "/home/jos\xC3\xA9/r\xC3\xAAve.DBF";  // josé/rêve.DBF
  state.CurrentFile = path;
  Show();
  // The path is 21 bytes but 19 columns: 15 for the label, 19 and 6 blanks make the 40 read.
  EXPECT_EQ(virt::RowText(23, 3, 40), "Current File : " + path + std::string(6, ' '));
}

TEST_F(MainScreenTest, EscOnTheEmptyScreenEndsTheLoopOtherKeysDoNothing) {
  virt::Text("x");
  virt::ExtKey(virt::F5);  // a hot key: ignored here
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ESC);
  virt::Key('y');  // "Are you sure you want to quit?"
  app::RunMainLoop(state);
  // An empty queue shows that none of the earlier keys ended the loop.
  EXPECT_EQ(virt::Pending(), 0u);
  EXPECT_EQ(virt::RowText(23), std::string(80, ' ')) << "the screen is cleared on the way out";
}

TEST_F(MainScreenTest, EscWithAWindowOpenClosesItFirst) {
  tui::OpenWindow(5, 10, 5, 30, 0x4F, 2, 0, 0);
  ASSERT_EQ(tui::StackDepth(), 1);
  virt::Key(virt::ESC);
  virt::Key(virt::ESC);
  virt::Key('y');
  // This key must stay unread; it shows that the loop stopped right after 'y'.
  virt::Key('z');
  app::RunMainLoop(state);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Pending(), 1u) << "the second Esc asked to quit, 'y' ended the loop";
}

TEST_F(MainScreenTest, HotKeysF2ToF10AndAltM) {
  app::RegisterHotKeys();
  for (int scan = 60; scan <= 68; ++scan) {
    virt::ExtKey(std::uint8_t(scan));
    EXPECT_EQ(tui::GetEvent(0), tui::EV_HOTKEY) << scan;
    // The first call reports the kind of event; asking again with that kind returns the scan code,
    // 60 for F2 up to 68 for F10.
    EXPECT_EQ(tui::GetEvent(tui::EV_HOTKEY), scan);
  }
  virt::Alt('m');
  EXPECT_EQ(tui::GetEvent(0), tui::EV_HOTKEY);
  EXPECT_EQ(tui::GetEvent(tui::EV_HOTKEY), 50);
  virt::ExtKey(virt::F1);
  EXPECT_EQ(tui::GetEvent(0), tui::EV_F1) << "F1 is not a hot key";
}

}  // namespace
