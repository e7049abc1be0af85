// Phone > Add contacts: cards typed and saved at the end of the directory.
#include <signal.h>
#include <sys/resource.h>

#include "app/dialogs.h"
#include "main/mainloop.h"
#include "phonebook_fixture.h"
#include "tui/tui_file.h"

namespace {

using namespace phonebook_test;

// The card's fields in tab order, each ended by Enter; PgDn saves.
void TypeCard(const std::vector<std::string>& values) {
  // Values fill the card from its first field on, so a short list leaves the later fields
  // untouched: {"Ann Guide"} sets the name alone.
  for (const auto& v : values) {
    virt::Text(v);
    virt::Key(virt::ENTER);
  }
  virt::ExtKey(virt::PGDN);
}

// The tests in this group run menu item 4.
class AddContacts : public PhoneBookTest {};

TEST_F(AddContacts, ShowsTheCardWithItsTitleKeysAndNumber) {
  // With no directory file and no keys, the run stops at the first card, which is numbered 1.
  RunUntilIdle(4);
  EXPECT_TRUE(OnScreen("[ Add Name / Address / Telephone ]"));
  EXPECT_TRUE(OnScreen("Quit: ESC    Move: Enter, TAB or Alt-Letter    PgDown = Save/Advance Rec"));
  EXPECT_EQ(virt::RowText(19, 5, 13), "[ Rec:    1 ]");
  EXPECT_TRUE(OnScreen("< Save >"));
  EXPECT_TRUE(OnScreen("< Help >"));
}

TEST_F(AddContacts, EachSavedCardIsAppendedWithABeepAndTheNextIsBlank) {
  WriteDirectory(Numbered(2));
  // The state is typed in small letters and the phone numbers as bare digits; the checks below
  // expect the card to store "TX" and to put in the dashes.
  TypeCard({"Hank's Bait", "12 Shore Dr", "Lake Fork", "tx", "75440", "9035550101", "9035550199",
            "Open at five"});
  TypeCard({"Ann Guide"});
  RunUntilIdle(4);
  EXPECT_EQ(virt::Bells(), 2);
  // Two entries were there and two were added, so the blank card waiting is number 5.
  EXPECT_EQ(virt::RowText(19, 5, 13), "[ Rec:    5 ]");
  auto entries = ReadDirectory();
  ASSERT_EQ(entries.size(), 4u);
  const PhoneRecord& hank = entries[2];
  EXPECT_EQ(tui::TrimRight(hank.PhoneName), "Hank's Bait");
  EXPECT_EQ(tui::TrimRight(hank.PhoneAddress), "12 Shore Dr");
  EXPECT_EQ(tui::TrimRight(hank.PhoneCity), "Lake Fork");
  EXPECT_EQ(hank.PhoneState, "TX");
  EXPECT_EQ(tui::TrimRight(hank.PhoneZip), "75440");
  EXPECT_EQ(hank.HomePhone, "903-555-0101");
  EXPECT_EQ(hank.WorkPhone, "903-555-0199");
  EXPECT_EQ(tui::TrimRight(hank.PhoneComments), "Open at five");
  EXPECT_EQ(hank.FormAction, phonebook::ACTION_SAVE);
  EXPECT_EQ(tui::TrimRight(entries[3].PhoneName), "Ann Guide");
  EXPECT_EQ(entries[3].HomePhone, std::string(12, ' '));  // untouched: zero bytes
}

TEST_F(AddContacts, TheSaveButtonSavesAndAMissingFileIsCreated) {
  virt::Text("Ann");
  // Alt+S is pressed with the cursor still in the name field, so the save must also take text not
  // yet ended by Enter.
  virt::Alt('S');
  RunUntilIdle(4);
  EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
  EXPECT_EQ(virt::Bells(), 1);
}

TEST_F(AddContacts, DeleteIsNotActiveAndQuitLeavesWithoutSaving) {
  virt::Text("Ann");
  virt::Alt('D');
  RunUntilIdle(4);
  EXPECT_TRUE(OnScreen("Delete not active in Add mode"));
  // SetUp starts a new script and screen but keeps dir_, so files from an earlier run would still
  // be there.
  SetUp();
  virt::Alt('D');
  virt::Key(virt::ENTER);
  RunUntilIdle(4);
  EXPECT_FALSE(OnScreen("Delete not active in Add mode"));
  EXPECT_TRUE(OnScreen("[ Add Name / Address / Telephone ]")) << virt::ScreenDump();
  EXPECT_EQ(virt::RowText(19, 5, 13), "[ Rec:    1 ]");
  // Once the message is answered, the cursor must be back on the card's first field.
  EXPECT_EQ(tui::CurrentFormObject(), 1);
  SetUp();
  virt::Text("Ann");
  virt::Alt('D');
  virt::Key(virt::ENTER);
  virt::Alt('Q');
  // Run lets ScriptExhausted through, which would fail the test, so getting past it shows that
  // Quit ended the command.
  Run(4);
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_TRUE(Names().empty());
}

TEST_F(AddContacts, EscLeavesAndTheCardOnScreenIsNotSaved) {
  virt::Text("Ann");
  virt::Key(virt::ESC);
  Run(4);
  EXPECT_EQ(tui::StackDepth(), 0);
  // The command creates the directory file even when no card is saved; it is just empty.
  EXPECT_TRUE(std::filesystem::exists(path()));
  EXPECT_TRUE(Names().empty());
}

TEST_F(AddContacts, F1AndHelpShowTheAddTopic) {
  virt::ExtKey(virt::F1);
  RunUntilIdle(4);
  EXPECT_TRUE(OnScreen("Adding contacts")) << virt::ScreenDump();
}

TEST_F(AddContacts, AnotherCreelboxHoldingTheFileChangesNothing) {
  WriteDirectory(Numbered(1));
  tui::FileLock held;
  std::string error;
  // The lock must be held before the run starts, or the card would open as usual.
  ASSERT_TRUE(tui::LockFile(path().string(), held));
  RunUntilIdle(4);
  EXPECT_TRUE(OnScreen(std::string(app::FILE_IN_USE_MESSAGE)));
  EXPECT_EQ(ReadDirectory().size(), 1u);
}

// A file size limit makes the append fail as a full disk would.
TEST_F(AddContacts, AFailedWriteSaysSoAndLeavesTheFileWhole) {
  WriteDirectory(Numbered(1));
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // The limit leaves room for the existing entry and 50 bytes of the next, so the append can break
  // off partway.
  small.rlim_cur = phonebook::PHONE_RECORD_SIZE + 50;
  // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that the
  // program can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TypeCard({"Ann"});
  RunUntilIdle(4);
  // The limit holds for the whole process, so it is lifted before the checks and later tests write
  // anything. Only the soft limit was lowered, which is why it can be raised again.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(OnScreen("Entry not saved: cannot write \"DBFV3.OVL\"")) << virt::ScreenDump();
  // Exactly one record must remain, without any part of the failed one.
  EXPECT_EQ(std::filesystem::file_size(path()), std::uintmax_t(phonebook::PHONE_RECORD_SIZE));
}

// Every highlighted letter of the card's labels takes Alt+letter to its
// field, with the program's hot keys (F2..F10, Alt-M) registered as they are
// at start-up.
TEST_F(AddContacts, AltAndEachLabelsLetterReachesItsField) {
  // Alt+M now belongs to a hot key, so Comments has to be reached by its E.
  app::RegisterHotKeys();
  const struct {
    char letter;
    const char* typed;
  } fields[] = {{'N', "Ann"},   {'A', "1 Dock Rd"},  {'C', "Lake Fork"},  {'T', "tx"},
                {'Z', "75440"}, {'O', "9035550101"}, {'W', "9035550199"}, {'E', "Open at five"}};
  for (const auto& f : fields) {
    // No Enter is sent between fields: Alt+letter must both keep the text just typed and move on.
    virt::Alt(f.letter);
    virt::Text(f.typed);
  }
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ESC);
  Run(4);
  const auto entries = ReadDirectory();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(tui::TrimRight(entries[0].PhoneName), "Ann");
  EXPECT_EQ(tui::TrimRight(entries[0].PhoneAddress), "1 Dock Rd");
  EXPECT_EQ(tui::TrimRight(entries[0].PhoneCity), "Lake Fork");
  EXPECT_EQ(entries[0].PhoneState, "TX");
  EXPECT_EQ(tui::TrimRight(entries[0].PhoneZip), "75440");
  EXPECT_EQ(entries[0].HomePhone, "903-555-0101");
  EXPECT_EQ(entries[0].WorkPhone, "903-555-0199");
  EXPECT_EQ(tui::TrimRight(entries[0].PhoneComments), "Open at five");
  // The card highlights the letter that works: the e of "Comments".
  SetUp();
  RunUntilIdle(4);
  // The word starts at column 4, so its e is at column 8; column 6 is an m, which keeps the plain
  // colour.
  ASSERT_EQ(virt::RowText(15, 4, 8), "Comments");
  EXPECT_EQ(virt::AttrAt(15, 8), 0x1E);
  EXPECT_EQ(virt::AttrAt(15, 6), 0x13);
}

}  // namespace
