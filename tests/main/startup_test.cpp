// The whole program on the virtual screen: first start, a new trip log, the
// settings saved and found again after a restart.
#include <gtest/gtest.h>

#include "app/tempdir.h"
#include "main/dispatch.h"
#include "main/mainloop.h"
#include "support/screen_test.h"
#include "tui/screen.h"

namespace virt = tui::virt;
using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

class StartUpTest : public testing_support::ScreenTest {
 protected:
  TempDir tmp;
  // Start-up, then the main loop until the script runs out.
  void Run(app::AppState& state) {
    app::StartUp(state);
    try {
      app::RunMainLoop(state);
    } catch (const tui::screen::ScriptExhausted&) {
    }
  }
};

}  // namespace

TEST_F(StartUpTest, FirstStartMakesTheEmptySettingsAndShowsNothingChosen) {
  app::AppState state;
  Run(state);
  EXPECT_EQ(ReadBytes("DBFV18.OVL").size(), 168u);
  EXPECT_EQ(virt::RowText(23, 3, 26), "Current File : None Loaded");
  EXPECT_EQ(virt::RowText(22, 3, 28), "    Location : None Selected");
  EXPECT_EQ(state.TodayDate, "06-15-2024");
  EXPECT_EQ(state.SortKeyTable[1].Length, 10) << "tables read";
  EXPECT_NE(state.ResourceFile.find("DBFV1.OVL"), std::string::npos);
  EXPECT_NE(state.DocumentFiles[29].find("DBFV17.OVL"), std::string::npos);
  EXPECT_EQ(state.DocumentFiles[5], "");
  EXPECT_EQ(tui::StackDepth(), 0) << "opening screens closed";
}

// Any key ends the opening screens; an Alt+letter then also reaches the main
// screen's menus, other keys do nothing more.
TEST_F(StartUpTest, AltLetterDuringTheOpeningScreensOpensItsMenu) {
  app::AppState state;
  virt::Wait(500);
  virt::Alt('F');
  Run(state);
  EXPECT_NE(virt::ScreenDump().find("Log new trips"), std::string::npos) << virt::ScreenDump();

  SetUp();
  app::AppState again;
  virt::Wait(500);
  virt::Key(virt::ESC);
  Run(again);
  EXPECT_EQ(virt::ScreenDump().find("Are you sure you want to quit?"), std::string::npos)
      << "the Esc that ended the opening screens asked to quit";
  EXPECT_EQ(again.ScreenRequest, app::MainScreen::Keep);
}

// F1 on the main screen before any menu was used shows how to reach the menus.
TEST_F(StartUpTest, F1OnTheMainScreenFirstShowsHowToReachTheMenus) {
  app::AppState state;
  virt::Wait(4000);  // past the opening screens
  virt::ExtKey(virt::F1);
  Run(state);
  const std::string screen = virt::ScreenDump();
  for (const char* words : {"Getting around Creelbox", "F12", "Alt+letter", "mouse"})
    EXPECT_NE(screen.find(words), std::string::npos) << words << " in:\n" << screen;
  EXPECT_EQ(screen.find("No help here yet"), std::string::npos);
}

TEST_F(StartUpTest, NewLogSavedAndFoundAgainAfterARestart) {
  app::AppState state;
  app::StartUp(state);
  virt::Text("BASS");
  virt::Key(virt::ENTER);
  app::RunChoice(state, 105);
  std::string bass = tmp.path().string() + "/BASS.DBF";
  ASSERT_EQ(state.CurrentFile, bass);
  virt::Key(' ');  // takes the "Saving Configuration....." window away
  app::RunChoice(state, 107);
  EXPECT_EQ(ReadBytes("DBFV18.OVL").size(), 178u);
  testing_support::WriteBytes(bass, std::vector<unsigned char>(770, ' '));  // its first trip

  SetUp();
  app::AppState again;
  Run(again);
  EXPECT_EQ(again.CurrentFile, bass);
  EXPECT_EQ(virt::RowText(23, 3, 15 + int(bass.size())), "Current File : " + bass);
}

// A new log saved in the settings before its first trip (no file yet) is the
// current file again after a restart, and its first trip makes it.
TEST_F(StartUpTest, NewLogKeptBeforeItsFirstTripComesBackAndTakesIt) {
  app::AppState state;
  app::StartUp(state);
  virt::Text("BASS");
  virt::Key(virt::ENTER);
  app::RunChoice(state, 105);
  virt::Key(' ');
  app::RunChoice(state, 107);
  const std::string bass = tmp.path().string() + "/BASS.DBF";
  ASSERT_FALSE(std::filesystem::exists(bass));

  SetUp();
  app::AppState again;
  Run(again);
  EXPECT_EQ(again.CurrentFile, bass);
  EXPECT_EQ(virt::RowText(23, 3, 15 + int(bass.size())), "Current File : " + bass);
  virt::ExtKey(virt::PGDN);  // the trip as the form offers it
  virt::ExtKey(virt::PGDN);  // no comments: saved
  virt::Key(virt::ESC);
  app::RunChoice(again, 101);
  EXPECT_EQ(std::filesystem::file_size(bass), 770u);
}

TEST_F(StartUpTest, UnwritableSettingsAreSaidOnce) {
  std::filesystem::create_directory("DBFV18.OVL");
  app::AppState state;
  virt::Wait(4000);  // past the opening screens
  virt::Key(virt::ENTER);
  EXPECT_NO_THROW(app::StartUp(state));
  EXPECT_GE(virt::Bells(), 1);
  EXPECT_EQ(state.CurrentFile, "");
}

TEST_F(StartUpTest, HelpInsideTheFilePickerShowsItsTopic) {
  app::AppState state;
  virt::Wait(4000);  // past the opening screens
  virt::ExtKey(virt::F1);
  app::StartUp(state);
  try {
    app::RunChoice(state, 104);
  } catch (const tui::screen::ScriptExhausted&) {
  }
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || virt::RowText(row).find("Choosing a trip log") != std::string::npos;
  EXPECT_TRUE(shown) << "the picker's help topic is on screen";
}

TEST_F(StartUpTest, ADamagedMenuFileStopsStartUpNamingTheFile) {
  // A copy in the current directory is used first; its sections are garbage.
  std::FILE* f = std::fopen("DBFV1.OVL", "wb");
  std::string junk(400, '\x7f');
  std::fwrite(junk.data(), 1, junk.size(), f);
  std::fclose(f);
  app::AppState state;
  try {
    app::StartUp(state);
    FAIL() << "started with an empty menu bar";
  } catch (const tui::screen::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("DBFV1.OVL"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
}
