// The shipped menus and the dispatch of their choices.
#include "main/dispatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "app/tempdir.h"
#include "phonebook/phonerecord.h"
#include "support/screen_test.h"
#include "tui/menustate.h"
#include "tui/tui_file.h"

namespace {

using namespace tui;

// Every choice code that runs a command.
const std::vector<int> DISPATCHED = {101, 102, 104, 105, 107, 108, 110, 112, 113, 201, 202, 204,
                                     206, 207, 301, 302, 304, 306, 307, 401, 501, 503, 601, 602,
                                     604, 605, 701, 703, 704, 705, 707, 708, 710, 711, 801, 802};
// Codes between them that must never be chosen.
const std::vector<int> EXCLUDED = {103, 106, 109, 111, 203, 205, 303, 305, 502, 702, 706, 709};

class ShippedMenus : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    file = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV1.OVL";
    ASSERT_EQ(LoadMenus(file, 1, 0), 0);
    ASSERT_EQ(LoadMenuColours(file, 1), 0);
  }
  std::string file;
};

TEST_F(ShippedMenus, EveryDispatchedCodeIsChosenByItsHotLetters) {
  EnableMenuBar();
  for (int code : DISPATCHED) {
    SCOPED_TRACE(code);
    int menu = code / 100, item = code % 100;
    ASSERT_LE(menu, MenuBarCount());
    ASSERT_TRUE(MenuItemSelectable(menu, item));
    virt::Alt(GetMenuEntry(menu, 0).HotLetter);
    virt::Text(std::string(1, GetMenuEntry(menu, item).HotLetter));
    virt::Key(virt::ENTER);
    int choice = 0;
    while (virt::Pending() > 0)
      if (GetEvent(0) == EV_MENU) choice = GetEvent(EV_MENU);
    EXPECT_EQ(choice, code);
  }
}

TEST_F(ShippedMenus, OnlyDispatchedCodesCanBeChosen) {
  std::set<int> dispatched(DISPATCHED.begin(), DISPATCHED.end());
  for (int code : EXCLUDED) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(MenuItemSelectable(code / 100, code % 100));
    std::uint8_t kind = GetMenuEntry(code / 100, code % 100).Kind;
    EXPECT_TRUE(kind == '}' || kind == 0x80 || kind == '~' || kind < 0x80);
  }
  for (int menu = 1; menu <= MenuBarCount(); ++menu) {
    EXPECT_GT(MenuItemCount(menu), 0) << menu;
    for (int item = 1; item <= MenuItemCount(menu); ++item) {
      if (!MenuItemSelectable(menu, item)) continue;
      EXPECT_TRUE(dispatched.count(menu * 100 + item)) << menu * 100 + item << " runs nothing";
    }
  }
}

// The commands the resource compiler names from the menus, the items of the
// stored menu bar and the dispatch table are the same set, each once.
TEST_F(ShippedMenus, EveryItemHasAHandlerAndEveryHandlerAnItem) {
  std::set<int> items;
  for (int menu = 1; menu <= MenuBarCount(); ++menu)
    for (int item = 1; item <= MenuItemCount(menu); ++item)
      if (MenuItemSelectable(menu, item)) items.insert(menu * 100 + item);
  std::set<int> named;
  for (app::Command c : app::ALL_COMMANDS) named.insert(int(c));
  EXPECT_EQ(named, items) << "the named commands and the stored menu bar differ";
  std::set<int> handled;
  for (const app::CommandHandler& h : app::CommandHandlers()) {
    SCOPED_TRACE(int(h.command));
    EXPECT_TRUE(items.count(int(h.command))) << "a handler without a menu item";
    EXPECT_TRUE(handled.insert(int(h.command)).second) << "a second handler";
    EXPECT_NE(h.run, nullptr);
  }
  EXPECT_EQ(handled, items) << "a menu item without a handler";
}

// The poll's event value for Alt+F, Down, Down, Enter: the menu choice with
// its command, which GetEvent's query tells as well.
TEST_F(ShippedMenus, OpenATripLogArrivesAsAnEventWithItsCommand) {
  EnableMenuBar();
  virt::Alt('F');
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);
  Event e;
  while (virt::Pending() > 0 && e.code != EV_MENU) e = NextEvent();
  EXPECT_EQ(e.code, EV_MENU);
  EXPECT_EQ(e.command, int(app::Command::OpenLog));
  EXPECT_EQ(e.key, std::string(1, char(virt::ENTER)));
  EXPECT_EQ(GetEvent(Q_CHOICE), int(app::Command::OpenLog));
}

TEST_F(ShippedMenus, HotLettersAreUniqueAndTopicsFollowTheCodes) {
  std::set<char> titles;
  for (int menu = 1; menu <= MenuBarCount(); ++menu) {
    MenuEntry title = GetMenuEntry(menu, 0);
    EXPECT_TRUE(titles.insert(char(std::toupper(title.HotLetter))).second) << title.Text;
    EXPECT_NE(std::toupper(title.HotLetter), 'M') << "Alt-M is a hot key of the forms";
    EXPECT_EQ(title.HelpTopic, 1000 + menu * 100);
    std::set<char> items;
    for (int item = 1; item <= MenuItemCount(menu); ++item) {
      if (!MenuItemSelectable(menu, item)) continue;
      MenuEntry e = GetMenuEntry(menu, item);
      EXPECT_TRUE(items.insert(char(std::toupper(e.HotLetter))).second) << e.Text;
      EXPECT_EQ(e.HelpTopic, 1000 + menu * 100 + item) << e.Text;
    }
  }
}

TEST_F(ShippedMenus, DocumentsPopupOffersItemsOneThreeFiveSevenNine) {
  ASSERT_EQ(LoadMenus(file, 2, 12), 0);
  for (int item = 1; item <= MenuItemCount(12); ++item)
    EXPECT_EQ(MenuItemSelectable(12, item), item % 2 == 1) << item;
  EXPECT_EQ(MenuItemCount(12), 9);
}

class Dispatch : public ShippedMenus {
 protected:
  void SetUp() override {
    ShippedMenus::SetUp();
    state.ResourceFile = file;  // as start-up resolves it
  }
  // Runs a choice with nothing scripted; true when it stopped to wait for the
  // user (its screen or message is then left open).
  bool RunWaiting(int choice) {
    try {
      app::RunChoice(state, choice);
    } catch (const screen::ScriptExhausted&) {
      return true;
    }
    return false;
  }
  app::AppState state;
};

TEST_F(Dispatch, ScreenRequestsOfTheTable) {
  struct Case {
    int choice;
    int request;
  };
  for (Case c :
       {Case{801, -1}, Case{802, 1}, Case{110, 1}, Case{701, 1}, Case{703, 1}, Case{711, 1},
        Case{601, 0}, Case{103, 0}, Case{502, 0}, Case{709, 0}, Case{999, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.choice);
    SetUp();
    state.ScreenRequest = app::MainScreen::Keep;
    RunWaiting(c.choice);
    EXPECT_EQ(int(state.ScreenRequest), c.request);
  }
}

// A choice of the menus never does nothing: it shows its screen or message
// and waits for the user, or changes the main screen. Until a command exists
// its choice says it is not available.
TEST_F(Dispatch, EveryChoiceShowsSomethingOrChangesTheScreen) {
  testing_support::TempDir tmp;
  for (int code : DISPATCHED) {
    SCOPED_TRACE(code);
    SetUp();
    state = app::AppState{};
    state.ResourceFile = file;
    state.HelpContext.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
    const bool waited = RunWaiting(code);
    // Save settings shows its window for a second and writes the file.
    const bool saved = code == 107 && std::filesystem::exists("DBFV18.OVL");
    // The blank score sheet goes to the printer without a window.
    const bool printed = code == 306 && !virt::PrinterOutput().empty();
    EXPECT_TRUE(waited || state.ScreenRequest != app::MainScreen::Keep || saved || printed)
        << virt::ScreenDump();
  }
}

TEST_F(Dispatch, ChoiceFromTheBarIsRunWithTheBarDisabledAndEnabledAfter) {
  EnableMenuBar();
  virt::Alt('X');
  virt::Text("q");
  virt::Key(virt::ENTER);
  int event = 0;
  while (virt::Pending() > 0 && event != EV_MENU) event = GetEvent(0);
  ASSERT_EQ(event, EV_MENU);
  app::DispatchChoice(state);
  EXPECT_EQ(state.ScreenRequest, app::MainScreen::Quit);
  EXPECT_TRUE(detail::Bar().enabled);
  EXPECT_EQ(StackDepth(), 0);
}

// The list of places sets its own help topic while it is open; back on the
// main screen F1 shows the menu item's help again, not the list's.
TEST_F(Dispatch, TheMenuItemsHelpTopicIsBackAfterItsCommand) {
  state.LocationFile = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV2.OVL";
  EnableMenuBar();
  virt::Alt('S');
  virt::Text("c");
  virt::Key(virt::ENTER);
  int event = 0;
  while (virt::Pending() > 0 && event != EV_MENU) event = GetEvent(0);
  ASSERT_EQ(event, EV_MENU);
  EXPECT_EQ(CurrentHelpTopic(), 1503);
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ESC);
  app::DispatchChoice(state);
  EXPECT_EQ(virt::Pending(), 0u);
  EXPECT_EQ(CurrentHelpTopic(), 1503);
}

TEST_F(Dispatch, DocumentsMenuOpensAndEscReturns) {
  virt::Key(virt::ESC);
  app::RunChoice(state, 705);
  EXPECT_EQ(state.ScreenRequest, app::MainScreen::Rebuild);
  EXPECT_EQ(StackDepth(), 0);  // the pop-up is closed again
  EXPECT_EQ(detail::PopupMenuWindow(), 0);
}

TEST_F(Dispatch, DocumentsMenuTakesChoicesUntilEsc) {
  virt::ExtKey(virt::DOWN);
  virt::Key(virt::ENTER);  // item 3
  virt::Key(virt::ENTER);  // its document's message
  virt::Text("n");         // Night fishing, chosen at once
  virt::Key(virt::ENTER);
  virt::Key(virt::ESC);
  app::RunDocumentsMenu(state);
  EXPECT_EQ(virt::Pending(), 0u);
  EXPECT_EQ(StackDepth(), 0);
}

// A command that runs out of memory is stopped with a message and the
// program goes on. The phone book's sort of a sparse directory of 8 GB
// (no disk taken) wants the whole of it in memory; a child limited to 1 GB
// of address space gets the failure.
TEST_F(Dispatch, ACommandOutOfMemoryIsStoppedWithAMessageAndTheProgramGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
#endif
  testing_support::TempDir tmp;
  constexpr off_t ENTRIES = (off_t(8) << 30) / phonebook::PHONE_RECORD_SIZE;
  int fd = open("DBFV3.OVL", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const bool sparse = ftruncate(fd, ENTRIES * phonebook::PHONE_RECORD_SIZE) == 0;
  close(fd);
  if (!sparse) GTEST_SKIP() << "no sparse file of 8 GB here";
  state.PhoneFile = "DBFV3.OVL";
  // Sorts the phone book twice: first the message is left showing, then
  // Enter closes it; true when each step is as it should be.
  auto sortOutOfMemory = [this] {
    bool ok = true;
    auto check = [&ok](bool good, const char* what) {
      if (!good) std::cerr << what << "\n" << virt::ScreenDump() << "\n";
      ok = ok && good;
    };
    try {
      app::DispatchCommand(state, app::Command::SortContacts);
      check(false, "the message did not wait for a key");
    } catch (const screen::ScriptExhausted&) {
      check(virt::ScreenDump().find("Not enough memory for \"Sort by name\". Nothing more was "
                                    "changed.") != std::string::npos,
            "no message");
    }
    SetUp();
    state.PhoneFile = "DBFV3.OVL";
    virt::Key(virt::ENTER);  // the message
    app::DispatchCommand(state, app::Command::SortContacts);
    check(StackDepth() == 0, "a window was left open");
    check(state.ScreenRequest == app::MainScreen::Rebuild, "the main screen is not drawn again");
    check(detail::Bar().enabled, "the menu bar stayed off");
    tui::FileLock lock;
    check(bool(tui::LockFile("DBFV3.OVL", lock)), "the phone book stayed locked");
    return ok;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit as{1L << 30, 1L << 30};
    setrlimit(RLIMIT_AS, &as);
    // Whatever else escapes must not run the rest of the tests in this child.
    try {
      _exit(sortOutOfMemory() ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(std::filesystem::file_size("DBFV3.OVL"),
            std::uintmax_t(ENTRIES) * phonebook::PHONE_RECORD_SIZE);
}

}  // namespace
