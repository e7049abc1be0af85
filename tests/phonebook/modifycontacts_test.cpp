// Phone > Change or delete contacts, and Phone > Sort by name.
#include <signal.h>
#include <sys/resource.h>

#include "app/dialogs.h"
#include "phonebook_fixture.h"
#include "tui/tui_file.h"

namespace {

using namespace phonebook_test;

// The card's name field: panel row 4 (screen row 9), from column 17.
std::string NameOnCard() { return tui::TrimRight(virt::RowText(9, 17, 25)); }
// Reads 21 columns where the Add card needs 13, because this card also shows the total, as in "[
// Rec:    1 of   10 ]".
std::string NumberOnCard() { return virt::RowText(19, 5, 21); }

// Gives the names that Numbered would write, but for chosen numbers, so a list can leave out a
// deleted entry: 3 gives "Contact 03" and 10 gives "Contact 10".
std::vector<std::string> NumberedNames(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers)
    out.push_back("Contact " + std::string(n < 10 ? "0" : "") + std::to_string(n));
  return out;
}

// These tests run menu item 5; the one about the lock also runs item 2, the sort.
class ModifyContacts : public PhoneBookTest {};

TEST_F(ModifyContacts, ShowsTheFirstEntryOfTheCount) {
  WriteDirectory(Numbered(10));
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen("[ Modify Name / Address / Telephone ]"));
  EXPECT_EQ(NumberOnCard(), "[ Rec:    1 of   10 ]");
  EXPECT_EQ(NameOnCard(), "Contact 01");
}

TEST_F(ModifyContacts, PgDnAndPgUpSaveAndMoveWrappingAround) {
  // Each case starts on entry 1 of 3 and names the entry that must be showing after its keys.
  struct Case {
    std::vector<std::uint8_t> keys;
    int shown;
  } cases[] = {
      {{virt::PGDN}, 2},
      {{virt::PGDN, virt::PGDN}, 3},
      {{virt::PGUP}, 3},  // before the first comes the last
      {{virt::PGDN, virt::PGDN, virt::PGDN}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A run that has used up its script cannot go on, so each case gets a new script and a
    // rewritten directory.
    SetUp();
    WriteDirectory(Numbered(3));
    for (auto k : c.keys) virt::ExtKey(k);
    RunUntilIdle(5);
    EXPECT_EQ(NameOnCard(), NumberedNames({c.shown})[0]);
    EXPECT_EQ(NumberOnCard(), "[ Rec:    " + std::to_string(c.shown) + " of    3 ]");
  }
}

TEST_F(ModifyContacts, AChangedNameIsWrittenBackInPlace) {
  WriteDirectory(Numbered(3));
  // The first PgDn moves on to entry 2, the next one saves the new name, and Esc leaves from entry
  // 3.
  virt::ExtKey(virt::PGDN);
  virt::Text("Bob's Marina");  // typing at the start replaces the field
  virt::ExtKey(virt::PGDN);
  virt::Key(virt::ESC);
  Run(5);
  // "Bob's Marina" stays second although it sorts before "Contact 01": a change does not reorder
  // the file.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Contact 01", "Bob's Marina", "Contact 03"}));
  EXPECT_EQ(tui::TrimRight(ReadDirectory()[1].PhoneAddress), "02 Lake Road");
}

TEST_F(ModifyContacts, DeletingEntryThreeOfTenMovesTheLastInAndSorts) {
  WriteDirectory(Numbered(10));
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);
  virt::Alt('D');
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen("Are you sure you want to delete this record?"));
  // Once a run has stopped it cannot go on: the answer is replayed from the start.
  SetUp();
  WriteDirectory(Numbered(10));
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);
  virt::Alt('D');
  virt::Text("Y");
  RunUntilIdle(5);
  // If the last entry only filled the gap, the order would be 1, 2, 10, 4 and so on; the sort has
  // to bring 10 back to the end.
  EXPECT_EQ(Names(), NumberedNames({1, 2, 4, 5, 6, 7, 8, 9, 10}));
  // The card keeps its position, so number 3 now shows the entry that follows the deleted one.
  EXPECT_EQ(NumberOnCard(), "[ Rec:    3 of    9 ]");
  EXPECT_EQ(NameOnCard(), "Contact 04");
}

TEST_F(ModifyContacts, CancelKeepsTheEntryAndDropsWhatWasTyped) {
  WriteDirectory(Numbered(3));
  virt::Text("Changed");
  virt::Alt('D');
  virt::Text("C");
  RunUntilIdle(5);
  // The card must show the name from the file again, not "Changed".
  EXPECT_EQ(NameOnCard(), "Contact 01");
  EXPECT_EQ(Names(), NumberedNames({1, 2, 3}));
}

TEST_F(ModifyContacts, DeletingTheOnlyEntryEmptiesTheFileAndEnds) {
  WriteDirectory(Numbered(1));
  virt::Alt('D');
  virt::Text("Y");
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen("There are no records in the Phone Book!"));
  SetUp();
  WriteDirectory(Numbered(1));
  virt::Alt('D');
  virt::Text("Y");
  virt::Key(virt::ENTER);  // one message, then the command is over
  Run(5);
  EXPECT_EQ(tui::StackDepth(), 0);
  // The emptied directory remains as a file of zero bytes; it is not removed.
  EXPECT_EQ(std::filesystem::file_size(path()), 0u);
}

TEST_F(ModifyContacts, AMissingOrEmptyFileHasNoRecordsAndIsNotCreated) {
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen("There are no records in the Phone Book!"));
  // Unlike adding, this command must not create the file just by being opened.
  EXPECT_FALSE(std::filesystem::exists(path()));
  SetUp();
  // This writes a file of zero bytes, which has to be treated like a missing one.
  WriteDirectory({});
  virt::Key(virt::ENTER);
  Run(5);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(ModifyContacts, F1ShowsTheChangeTopic) {
  WriteDirectory(Numbered(1));
  virt::ExtKey(virt::F1);
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen("Changing or deleting contacts")) << virt::ScreenDump();
}

TEST_F(ModifyContacts, AnotherCreelboxHoldingTheFileChangesNothing) {
  WriteDirectory(Numbered(2));
  tui::FileLock held;
  std::string error;
  ASSERT_TRUE(tui::LockFile(path().string(), held));
  RunUntilIdle(5);
  EXPECT_TRUE(OnScreen(std::string(app::FILE_IN_USE_MESSAGE)));
  // The lock belongs to the local variable, not to the fixture, so it is still held when the sort
  // runs after SetUp.
  SetUp();
  RunUntilIdle(2);
  EXPECT_TRUE(OnScreen(std::string(app::FILE_IN_USE_MESSAGE)));
}

// A file size limit below the directory's size makes the rewrite fail.
TEST_F(ModifyContacts, AFailedDeletionLeavesTheFileAsItWasAndTheCardShowing) {
  WriteDirectory(Numbered(4));
  // Whole bytes are compared, so a change in padding would show up as well as one in a name.
  auto before = testing_support::ReadBytes(path());
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Three entries would remain after the deletion, but only one fits under the limit, so the
  // rewrite cannot finish.
  small.rlim_cur = phonebook::PHONE_RECORD_SIZE;
  // Without this the signal would end the test program before the error message could be drawn.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  virt::Alt('D');
  virt::Text("Y");
  RunUntilIdle(5);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(OnScreen("Not deleted: cannot write \"DBFV3.OVL\"")) << virt::ScreenDump();
  EXPECT_EQ(testing_support::ReadBytes(path()), before);
  SetUp();
  virt::Key(virt::ESC);
  Run(5);  // a fresh run on the file as it was
  EXPECT_EQ(Names(), NumberedNames({1, 2, 3, 4}));
}

// The sort has no card: on success it ends without a key, and otherwise it leaves a message
// waiting.
class SortPhoneBook : public PhoneBookTest {};

TEST_F(SortPhoneBook, OrdersByNameThenAddressCityStateAndZip) {
  auto with = [](const char* name, const char* address, const char* city, const char* state,
                 const char* zip) {
    PhoneRecord r = Contact(name, address, city);
    r.PhoneState = state;
    r.PhoneZip = zip;
    // The comment joins all five sort fields into one label, so a single string per entry shows
    // the order and that whole records moved.
    r.PhoneComments = std::string(name) + address + city + state + zip;
    return r;
  };
  // Each pair of neighbours in the expected order is decided by a different field. "2 Elm St"
  // comes last although its zip is below 75702, because the address counts before the zip.
  WriteDirectory({
      with("Smith", "2 Elm St", "Tyler", "TX", "75701"),
      with("Adams", "9 Oak St", "Tyler", "TX", "75701"),
      with("Smith", "1 Elm St", "Tyler", "TX", "75702"),
      with("Smith", "1 Elm St", "Tyler", "TX", "75701"),
      with("Smith", "1 Elm St", "Tyler", "OK", "75701"),
      with("Smith", "1 Elm St", "Dallas", "TX", "75701"),
  });
  // The script is empty, so a sort that stopped to wait for a key would throw here.
  Run(2);
  std::vector<std::string> order;
  for (const auto& r : ReadDirectory()) order.push_back(tui::TrimRight(r.PhoneComments));
  EXPECT_EQ(order, (std::vector<std::string>{
                       "Adams9 Oak StTylerTX75701",
                       "Smith1 Elm StDallasTX75701",
                       "Smith1 Elm StTylerOK75701",
                       "Smith1 Elm StTylerTX75701",
                       "Smith1 Elm StTylerTX75702",
                       "Smith2 Elm StTylerTX75701",
                   }));
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(SortPhoneBook, AnEmptyOrMissingFileHasNoRecords) {
  RunUntilIdle(2);
  EXPECT_TRUE(OnScreen("There are no records in the Phone Book!"));
  EXPECT_FALSE(std::filesystem::exists(path()));
}

// A file size limit below the directory's size makes the new file fail to be
// written, as a full disk would.
TEST_F(SortPhoneBook, AFailedRewriteLeavesTheFileAsItWas) {
  auto entries = Numbered(4);
  // The order is now 4, 2, 3, 1, so the sort has something to rewrite.
  std::swap(entries[0], entries[3]);
  WriteDirectory(entries);
  auto before = testing_support::ReadBytes(path());
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Two of the four entries fit, so the new file fails halfway through.
  small.rlim_cur = 2 * phonebook::PHONE_RECORD_SIZE;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RunUntilIdle(2);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(OnScreen("Not sorted: cannot write \"DBFV3.OVL\"")) << virt::ScreenDump();
  EXPECT_EQ(testing_support::ReadBytes(path()), before);
  // Only the directory itself may be left, so a partly written file beside it would make the count
  // 2.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "a scratch file was left behind";
}

}  // namespace

namespace {

using namespace phonebook_test;

// Runs each changing command on a directory of two whole entries followed by 50 loose bytes.
class StrayBytes : public PhoneBookTest {};

// Bytes after the last whole entry would be covered by an append or dropped
// by a rewrite: each changing command keeps them beside the file first.
TEST_F(StrayBytes, AreKeptBesideTheFileBeforeAnyChange) {
  struct Case {
    int item;
    std::vector<std::uint8_t> keys;  // after the message is answered
    std::uintmax_t size;             // of the directory afterwards
  } cases[] = {
      {4, {virt::PGDN, virt::ESC}, 3 * phonebook::PHONE_RECORD_SIZE},  // add: appended at 3
      {2, {}, 2 * phonebook::PHONE_RECORD_SIZE},                       // sort: rewritten
      {5, {virt::ESC}, 2 * phonebook::PHONE_RECORD_SIZE + 50},         // change: untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetUp();
    // SetUp keeps dir_, so the file kept by the previous case would still be there and could pass
    // for this one's.
    std::filesystem::remove(path().string() + ".extra");
    WriteDirectory(Numbered(2));
    auto bytes = testing_support::ReadBytes(path());
    const std::vector<unsigned char> stray(50, 'z');
    bytes.insert(bytes.end(), stray.begin(), stray.end());
    testing_support::WriteBytes(path(), bytes);
    // Enter answers the message shown first; the keys of the case then go to the command itself.
    virt::Key(virt::ENTER);
    // Esc is sent as a plain key, PgDn as an extended one.
    for (auto k : c.keys) k == virt::ESC ? virt::Key(k) : virt::ExtKey(k);
    Run(c.item);
    EXPECT_EQ(tui::StackDepth(), 0);
    EXPECT_EQ(testing_support::ReadBytes(path().string() + ".extra"), stray);
    // Adding puts its record where the loose bytes began, giving exactly three records; even a
    // blank card counts once PgDn saves it. The sort writes the two whole entries alone, while
    // leaving the change card with Esc keeps the 50 bytes in place.
    EXPECT_EQ(std::filesystem::file_size(path()), c.size);
  }
}

}  // namespace
