// Phone > List contacts: the pages, the movement keys and the column sets.
#include "phonebook/phonelist.h"

#include <sys/stat.h>

#include "phonebook_fixture.h"

namespace {

using namespace phonebook_test;

// The list window stands at screen rows 1-24, columns 3-79: its inner area
// starts at row 2, column 4, and the first entry line is the third row of it.
constexpr int FIRST_LINE = 4, INNER_COL = 4, INNER_WIDTH = 75;

// A negative index reaches above the entries: Line(-2) is screen row 2, the column headings, and
// Line(-1) would be the rule under them.
std::string Line(int i) { return virt::RowText(FIRST_LINE + i, INNER_COL, INNER_WIDTH); }
// The record number shown on list line i (0 when the line is blank).
int NumberOnLine(int i) {
  // Six columns reach just up to the name, which starts at offset 6. atoi skips the leading blanks
  // and stops at the first blank after the digits.
  std::string digits = virt::RowText(FIRST_LINE + i, INNER_COL, 6);
  return std::atoi(digits.c_str());
}

class PhoneList : public PhoneBookTest {};

TEST_F(PhoneList, ShowsTheFirstTwentyEntriesInTheFirstColumnSet) {
  WriteDirectory(Numbered(25));
  RunUntilIdle(1);
  EXPECT_EQ(Line(-2), phonebook::ListHeader(0));
  EXPECT_EQ(virt::AttrAt(FIRST_LINE - 2, INNER_COL), 0x5F);
  std::string rule;
  for (int i = 0; i < INNER_WIDTH; ++i) rule += "\u2500";
  EXPECT_EQ(virt::RowText(FIRST_LINE - 1, INNER_COL, INNER_WIDTH), rule);
  EXPECT_EQ(Line(0).substr(0, 16), "   1  Contact 01");
  // The two phone numbers take twelve characters each, at offsets 33 to 44 and 47 to 58.
  EXPECT_EQ(Line(0).substr(33, 12), "903-555-0101");
  EXPECT_EQ(Line(0).substr(47, 12), "903-555-0199");
  // A one-digit number stands at offset 3, the right end of its field, so the colour is read there
  // and not at the blanks before it.
  EXPECT_EQ(virt::AttrAt(FIRST_LINE, INNER_COL + 3), 0x13);  // the number
  EXPECT_EQ(virt::AttrAt(FIRST_LINE, INNER_COL + 6), 0x1B);  // the name
  EXPECT_EQ(NumberOnLine(19), 20);
  EXPECT_TRUE(OnScreen("[ Creelbox Telephone Directory ]"));
  EXPECT_NE(virt::RowText(24).find(
                "[ Quit: ESC   Move: \u2190 \u2192 \u2191 \u2193  PGUP PGDN HOME END ]"),
            std::string::npos);
}

TEST_F(PhoneList, MovementKeysKeepTheTopWithinRange) {
  // The expected top follows from a window of 20 entries. With 25 entries the last top is 25 - 20
  // + 1 = 6, and with 100 it is 81. A page moves by 19, so one entry stays in view: two PgDn from
  // 1 give 1 + 19 + 19 = 39. Five entries fit whole, so no key moves them.
  struct Case {
    const char* name;
    int entries;
    std::vector<std::uint8_t> keys;
    int top;
  } cases[] = {
      {"PgDn with 25 stops at 6", 25, {virt::PGDN}, 6},
      {"End with 25", 25, {virt::END}, 6},
      {"PgDn twice with 25", 25, {virt::PGDN, virt::PGDN}, 6},
      {"PgDn then PgUp", 25, {virt::PGDN, virt::PGUP}, 1},
      {"Home after End", 25, {virt::END, virt::HOME}, 1},
      {"Down twice", 25, {virt::DOWN, virt::DOWN}, 3},
      {"Up at the top", 25, {virt::UP}, 1},
      {"wheel down twice", 25, {virt::WHEEL_DOWN, virt::WHEEL_DOWN}, 3},
      {"wheel down and up", 25, {virt::WHEEL_DOWN, virt::WHEEL_UP}, 1},
      {"wheel up at the top", 25, {virt::WHEEL_UP}, 1},
      {"wheel down to the end", 25, std::vector<std::uint8_t>(9, virt::WHEEL_DOWN), 6},
      {"PgDn with 100", 100, {virt::PGDN, virt::PGDN}, 39},
      {"End with 100", 100, {virt::END}, 81},
      {"5: PgDn", 5, {virt::PGDN}, 1},
      {"5: End", 5, {virt::END}, 1},
      {"5: Down", 5, {virt::DOWN}, 1},
      {"5: Up", 5, {virt::UP}, 1},
      {"5: PgUp", 5, {virt::PGUP}, 1},
      {"5: Home", 5, {virt::HOME}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest runs SetUp once for a whole test, so the loop calls it again to start each case
    // afresh.
    SetUp();
    WriteDirectory(Numbered(c.entries));
    for (auto k : c.keys) virt::ExtKey(k);
    RunUntilIdle(1);
    EXPECT_EQ(NumberOnLine(0), c.top);
    const int last = std::min(c.top + 19, c.entries);
    EXPECT_EQ(NumberOnLine(last - c.top), last);
    // A list that doesn't fill the window must leave the next line blank over its whole width. A
    // full window has no such line to look at.
    if (last - c.top < 19) {
      EXPECT_EQ(Line(last - c.top + 1), std::string(INNER_WIDTH, ' '));
    }
  }
}

TEST_F(PhoneList, RightShowsAddressesCitiesThenCommentsAndAFourthDoesNothing) {
  WriteDirectory(Numbered(3));
  struct Case {
    int rights, lefts, view;
    const char* column;  // what stands at the view's first data column
  } cases[] = {
      {1, 0, 1, "01 Lake Road"}, {2, 0, 2, "Town 01"}, {3, 0, 3, "Note 01"},
      {4, 0, 3, "Note 01"},      {4, 1, 2, "Town 01"}, {0, 1, 0, "903-555-0101"},
  };
  // Presses past either end are not saved up: four Rights and one Left give view 2, the same as
  // two Rights, and a Left in view 0 stays there.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rights << " Right, " << c.lefts << " Left");
    SetUp();
    WriteDirectory(Numbered(3));
    for (int i = 0; i < c.rights; ++i) virt::ExtKey(virt::RIGHT);
    for (int i = 0; i < c.lefts; ++i) virt::ExtKey(virt::LEFT);
    RunUntilIdle(1);
    EXPECT_EQ(Line(-2), phonebook::ListHeader(c.view));
    // Views 0 to 2 have their first data column at offset 33. The comments view puts its text at
    // offset 6, where the others have the name.
    const std::size_t at = c.view == 3 ? 6 : 33;
    EXPECT_EQ(Line(0).substr(at, std::string(c.column).size()), c.column);
  }
  EXPECT_EQ(Line(0).substr(60, 2), "  ");  // comments view: no state column
}

TEST_F(PhoneList, CityViewPutsStateAndZipInTheirColumns) {
  WriteDirectory(Numbered(1));
  virt::ExtKey(virt::RIGHT);
  virt::ExtKey(virt::RIGHT);
  RunUntilIdle(1);
  EXPECT_EQ(Line(0).substr(60, 2), "TX");
  // The zip field is ten wide, so a five-digit zip is followed by five blanks.
  EXPECT_EQ(Line(0).substr(64, 10), "75440     ");
}

TEST_F(PhoneList, EscAndTheRightButtonLeave) {
  WriteDirectory(Numbered(3));
  virt::Key(virt::ESC);
  // Run is used here because the command must return by itself once the key is read. An empty
  // window stack then shows that the list was closed.
  Run(1);
  EXPECT_EQ(tui::StackDepth(), 0);
  virt::Click(10, 10, tui::screen::MouseButton::Right);
  Run(1);
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(PhoneList, AMissingEmptyOrShortFileHasNoRecords) {
  // -1 stands for no file at all, 0 for an empty one, and 182 bytes are too few for one record.
  for (int bytes : {-1, 0, 182}) {
    SCOPED_TRACE(bytes);
    SetUp();
    std::filesystem::remove(path());
    if (bytes >= 0)
      testing_support::WriteBytes(path(), std::vector<unsigned char>(std::size_t(bytes), 'x'));
    RunUntilIdle(1);
    EXPECT_TRUE(OnScreen("There are no records in the Phone Book!"));
    // The first pass only looks at the message. The second starts over with Enter already queued,
    // so that the message is answered and the command can finish.
    SetUp();
    virt::Key(virt::ENTER);
    Run(1);  // answered, the command ends
    EXPECT_EQ(tui::StackDepth(), 0);
    EXPECT_EQ(std::filesystem::exists(path()), bytes >= 0) << "the list made a file";
  }
}

TEST_F(PhoneList, APipeInPlaceOfTheFileIsRefusedWithoutWaitingByEveryItem) {
  // Opening a pipe for reading normally blocks until something opens it for writing. Nothing does
  // so here, so an item that opened it in the plain way would hang the test.
  for (int item : {1, 2, 4, 5}) {
    SCOPED_TRACE(item);
    SetUp();
    // mkfifo fails when the path already exists, so whatever is there goes first.
    std::filesystem::remove(path());
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    RunUntilIdle(item);
    EXPECT_TRUE(OnScreen("\"DBFV3.OVL\" cannot be opened: it is not an ordinary file"))
        << virt::ScreenDump();
  }
}

TEST(PhoneListLine, NumbersRightAlignedAndWideNumbersKeptBeforeTheName) {
  phonebook::PhoneBytes rec{};
  phonebook::EncodePhoneRecord(Contact("Ann"), rec.data());
  // The name stays at offset 6 in all three cases. Numbers up to three digits end at offset 3 with
  // two blanks after them; 4999 runs on to offset 4 and leaves one.
  EXPECT_EQ(phonebook::ListLine(7, rec.data(), 0).substr(0, 10), "   7  Ann ");
  EXPECT_EQ(phonebook::ListLine(123, rec.data(), 0).substr(0, 10), " 123  Ann ");
  EXPECT_EQ(phonebook::ListLine(4999, rec.data(), 0).substr(0, 10), " 4999 Ann ");
  // Even a five-digit number in the comments view must not make the line wider than the 75 columns
  // of the window.
  EXPECT_EQ(phonebook::ListLine(99999, rec.data(), 3).size(), 75u);
}

}  // namespace
