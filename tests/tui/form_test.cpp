// The form manager: values in and out of the bound record for every data
// type, the field editor's keys, buttons and their groups, list boxes, scroll
// bars, the mouse, the form file reader and the fatal errors.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/seams.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::ScreenTest;
namespace virt = tui::virt;
namespace fs = std::filesystem;

constexpr Attr TEXT = 0x1F, FOCUS = 0x70;

class FormTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InitForms();
    SetFormMask(19, "999-999-9999");
    SetFormMask(20, "99/99/99");
  }
  // Opens a full-screen framed window: client row r, column c is screen
  // row r + 1, column c + 1.
  int OpenFormWindow() {
    OpenWindow(1, 1, 25, 80, TEXT, 1, 0, 0);
    return CurrentWindow();
  }
  // Runs GetEvent until the script is used up; returns the events other than 17.
  std::vector<int> Run() {
    std::vector<int> events;
    while (virt::Pending() > 0) {
      int e = GetEvent(0);
      if (e != EV_IDLE) events.push_back(e);
    }
    return events;
  }
  // A click, and a pause before the next input as a hand would leave.
  void Click(int row, int col) {
    virt::Click(row, col);
    virt::Wait(100);
  }
  // Client-area text of a field.
  std::string At(int row, int col, int width) { return virt::RowText(row + 1, col + 1, width); }
  std::array<std::uint8_t, 256> rec{};
};

// ---- every data type through the record ----

struct TypeCase {
  int type, width, decimals;
  const char* typed;                // keys typed into the empty field
  const char* shown;                // the field afterwards, as read back from the record
  std::vector<std::uint8_t> bytes;  // what the record holds
};

std::vector<std::uint8_t> Bytes(const char* s) { return {s, s + std::strlen(s)}; }
template <class T>
std::vector<std::uint8_t> Le(T v) {
  std::vector<std::uint8_t> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

const std::vector<TypeCase>& TypeCases() {
  static const std::vector<TypeCase> cases = {
      {TYPE_TEXT, 10, 0, "Bass Lake", "Bass Lake ", Bytes("Bass Lake ")},
      {TYPE_PROPER, 12, 0, "big PINE bay", "Big Pine Bay", Bytes("Big Pine Bay")},
      {TYPE_UPPER, 6, 0, "abc", "ABC   ", Bytes("ABC   ")},
      {TYPE_LOWER, 6, 0, "XyZ", "xyz   ", Bytes("xyz   ")},
      {TYPE_NUMTEXT, 5, 0, "12.5", "12.5 ", Bytes("12.5 ")},
      {TYPE_INT16, 5, 0, "-123", " -123", Le<std::int16_t>(-123)},
      {TYPE_INT32, 8, 0, "70000", "   70000", Le<std::int32_t>(70000)},
      {TYPE_SINGLE, 6, 2, "7.25", "  7.25", Le<float>(7.25f)},
      {TYPE_SINGLE, 5, 2, "29.92", "29.92",
       Le<float>(29.92f)},  // point typed after a full whole part
      {TYPE_DOUBLE, 8, 3, "-3.5", "  -3.500", Le<double>(-3.5)},
      {TYPE_MASK_LOGICAL, 1, 0, "y", "y", Bytes("y")},
      {TYPE_MASK_DATE, 10, 0, "06152024", "06-15-2024", Bytes("06-15-2024")},
      {TYPE_MASK_TIME, 5, 0, "0930", "09:30", Bytes("09:30")},
      {TYPE_MASK_PHONE7, 8, 0, "5551234", "555-1234", Bytes("555-1234")},
      {TYPE_MASK_SSN, 11, 0, "123456789", "123-45-6789", Bytes("123-45-6789")},
      {TYPE_MASK_CARD, 19, 0, "1234567812345678", "1234-5678-1234-5678",
       Bytes("1234-5678-1234-5678")},
      {TYPE_MASK_ZIP, 10, 0, "123456789", "12345-6789", Bytes("12345-6789")},
      {19, 12, 0, "6125551234", "612-555-1234", Bytes("612-555-1234")},
      {20, 8, 0, "0a61524", "06/15/24", Bytes("06/15/24")},  // "a" refused by "9"
      {21, 6, 0, "1xyZ3-", "XYz-3-", Bytes("XYz-3-")},       // "1" refused by "A"
  };
  return cases;
}

TEST_F(FormTest, TypingIntoEveryDataTypeStoresItsBytes) {
  SetFormMask(21, "AAa-N#");
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  std::fill(rec.begin(), rec.end(), ' ');
  std::vector<int> offsets;
  int offset = 0;
  const auto& cases = TypeCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    CreateField(int(i) + 1, int(i) + 1, 20, cases[i].width, cases[i].decimals, TEXT, FOCUS, ' ', 0,
                cases[i].type);
    offsets.push_back(offset);
    offset += int(cases[i].bytes.size());
  }
  // Numbers start at zero, not at the blanks the text fields hold.
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].type >= TYPE_INT16 && cases[i].type <= TYPE_DOUBLE)
      std::fill_n(rec.begin() + offsets[i], cases[i].bytes.size(), 0);
  RefreshForm();
  GoToField(1);
  for (const auto& c : cases) {
    virt::Text(c.typed);
    virt::Key(virt::TAB);
  }
  Run();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<std::uint8_t> got(rec.begin() + offsets[i],
                                  rec.begin() + offsets[i] + cases[i].bytes.size());
    EXPECT_EQ(got, cases[i].bytes) << "type " << cases[i].type;
    EXPECT_EQ(At(int(i) + 1, 20, cases[i].width), cases[i].shown) << "type " << cases[i].type;
  }
}

TEST_F(FormTest, RecordBytesShowAsText) {
  SetFormMask(21, "AAa-N#");
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  int offset = 0;
  const auto& cases = TypeCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    CreateField(int(i) + 1, int(i) + 1, 20, cases[i].width, cases[i].decimals, TEXT, FOCUS, ' ', 0,
                cases[i].type);
    std::copy(cases[i].bytes.begin(), cases[i].bytes.end(), rec.begin() + offset);
    offset += int(cases[i].bytes.size());
  }
  RefreshForm();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(At(int(i) + 1, 20, cases[i].width), cases[i].shown) << "type " << cases[i].type;
}

TEST_F(FormTest, NumbersReadFromTheRecord) {
  struct Case {
    int type, width, decimals;
    std::vector<std::uint8_t> bytes;
    const char* shown;
  };
  const Case cases[] = {
      {TYPE_INT16, 5, 0, Le<std::int16_t>(-12), "  -12"},
      {TYPE_INT16, 5, 0, Le<std::int16_t>(0), "    0"},
      {TYPE_INT16, 3, 0, Le<std::int16_t>(12345), "***"},  // too wide: never a wrong number
      {TYPE_INT16, 6, 2, Le<std::int16_t>(12), " 12.00"},
      {TYPE_SINGLE, 5, 1, Le<float>(14.0f), " 14.0"},
      {TYPE_SINGLE, 6, 2, Le<float>(0.125f), "  0.13"},   // half away from zero
      {TYPE_DOUBLE, 6, 2, Le<double>(-0.001), "  0.00"},  // no "-0.00"
      {TYPE_INT32, 11, 0, Le<std::int32_t>(-2147483647 - 1), "-2147483648"},
      {TYPE_SINGLE, 6, 2, {0, 0, 0xC0, 0x7F}, "******"},  // NaN from a damaged record
  };
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  int offset = 0, n = 0;
  for (const auto& c : cases) {
    ++n;
    CreateField(n, n, 10, c.width, c.decimals, TEXT, FOCUS, ' ', 0, c.type);
    std::copy(c.bytes.begin(), c.bytes.end(), rec.begin() + offset);
    offset += int(c.bytes.size());
  }
  RefreshForm();
  n = 0;
  for (const auto& c : cases) {
    ++n;
    EXPECT_EQ(At(n, 10, c.width), c.shown) << "case " << n;
  }
}

TEST_F(FormTest, IntegersAreRoundedAndKeptInRange) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 10, 8, 0, TEXT, FOCUS, ' ', 0, TYPE_INT16);
  CreateField(2, 2, 10, 8, 0, TEXT, FOCUS, ' ', 0, TYPE_INT16);
  CreateField(3, 3, 10, 8, 0, TEXT, FOCUS, ' ', 0, TYPE_INT32);
  RefreshForm();
  GoToField(1);
  virt::Text("2.5");
  virt::Key(virt::TAB);
  virt::Text("99999");
  virt::Key(virt::TAB);
  virt::Text("-7.5");
  virt::Key(virt::TAB);
  Run();
  std::int16_t a, b;
  std::int32_t c;
  std::memcpy(&a, &rec[0], 2);
  std::memcpy(&b, &rec[2], 2);
  std::memcpy(&c, &rec[4], 4);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 32767);
  EXPECT_EQ(c, -8);
}

// ---- the field editor ----

TEST_F(FormTest, Int16FieldShowsRightAlignedAndStoresTyped) {
  OpenFormWindow();
  std::int16_t v = -12;
  std::memcpy(&rec[0], &v, 2);
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 2, 10, 5, 0, TEXT, FOCUS, ' ', 0, TYPE_INT16);
  CreateField(2, 3, 10, 5, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  EXPECT_EQ(At(2, 10, 5), "  -12");
  virt::Text("123");
  virt::Key(virt::TAB);
  EXPECT_EQ(Run(), (std::vector<int>{1, 1, 1, EV_FOCUS}));
  std::memcpy(&v, &rec[0], 2);
  EXPECT_EQ(v, 123);
  EXPECT_EQ(At(2, 10, 5), "  123");
  EXPECT_EQ(CurrentFormObject(), 2);
}

TEST_F(FormTest, DateMaskSkipsSlashesAndTakesOnlyDigits) {
  OpenFormWindow();
  std::memcpy(rec.data(), "        ", 8);
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 8, 0, TEXT, FOCUS, ' ', 0, 20);
  RefreshForm();
  GoToField(1);
  EXPECT_EQ(At(1, 5, 8), "  /  /  ");
  const int left = 1 + 5;  // screen column of the field's first place
  virt::Text("1");
  Run();
  EXPECT_EQ(screen::CursorCol(), left + 1);
  virt::Text("2");
  Run();
  EXPECT_EQ(screen::CursorCol(), left + 3);  // past the slash
  virt::Text("x/3");                         // neither a letter nor a slash is taken
  Run();
  EXPECT_EQ(At(1, 5, 8), "12/3 /  ");
  virt::ExtKey(virt::LEFT);
  virt::ExtKey(virt::LEFT);
  Run();
  EXPECT_EQ(screen::CursorCol(), left + 1);  // Left skips the slash too
}

TEST_F(FormTest, UndoAndClear) {
  OpenFormWindow();
  std::memcpy(rec.data(), "06-15-2024", 10);
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 10, 0, TEXT, FOCUS, ' ', 0, TYPE_MASK_DATE);
  RefreshForm();
  GoToField(1);
  virt::Text("0704");
  Run();
  EXPECT_EQ(At(1, 5, 10), "07-04-    ");  // the first key cleared the field
  virt::Key(21);                          // Ctrl-U
  Run();
  EXPECT_EQ(At(1, 5, 10), "06-15-2024");
  virt::Key(25);  // Ctrl-Y
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(At(1, 5, 10), "  -  -    ");
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 10), "  -  -    ");
}

TEST_F(FormTest, BackspaceDelAndInsert) {
  OpenFormWindow();
  std::memcpy(rec.data(), "ABCDE", 5);
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 5, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  virt::ExtKey(virt::RIGHT);
  virt::ExtKey(virt::RIGHT);
  virt::Key(virt::BACKSPACE);  // deletes "B"
  Run();
  EXPECT_EQ(At(1, 5, 5), "ACDE ");
  virt::ExtKey(virt::DEL);  // deletes "C" under the cursor
  Run();
  EXPECT_EQ(At(1, 5, 5), "ADE  ");
  EXPECT_FALSE(screen::InsertToggle());
  EXPECT_TRUE(screen::CursorBlock());  // overwrite: block cursor
  virt::ExtKey(virt::INS);
  virt::Text("xy");
  Run();
  EXPECT_TRUE(screen::InsertToggle());
  EXPECT_FALSE(screen::CursorBlock());  // insert: underline
  EXPECT_EQ(At(1, 5, 5), "AxyDE");
  virt::ExtKey(virt::INS);
  virt::ExtKey(virt::HOME);
  virt::Text("Z");  // overwrite, and the field has changed: not cleared
  Run();
  EXPECT_EQ(At(1, 5, 5), "ZxyDE");
  virt::ExtKey(virt::END);
  Run();
  EXPECT_EQ(screen::CursorCol(), 1 + 5 + 5);  // after the last place of a full field
}

// End puts the cursor after the last non-blank character, so Backspace then
// deletes that character; on a full field it stands just past the last place.
TEST_F(FormTest, EndThenBackspaceDeletesTheLastCharacter) {
  struct Case {
    const char* value;  // the text field's value
    int endCol;         // client column of the cursor after End
    const char* after;  // the field after Backspace
  };
  const Case cases[] = {{" 12", 3, " 1 "}, {"ab ", 2, "a  "}, {"   ", 0, "   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScreenTest::SetUp();
    InitForms();
    OpenFormWindow();
    std::memcpy(rec.data(), c.value, 3);
    BindFormBuffer(CurrentWindow(), rec);
    CreateField(1, 1, 5, 3, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
    RefreshForm();
    GoToField(1);
    virt::ExtKey(virt::END);
    Run();
    EXPECT_EQ(screen::CursorCol(), 1 + 5 + c.endCol);
    virt::Key(virt::BACKSPACE);
    Run();
    EXPECT_EQ(At(1, 5, 3), c.after);
  }
  // A number: End, Backspace, Tab stores the number without its last digit.
  ScreenTest::SetUp();
  InitForms();
  OpenFormWindow();
  std::int16_t v = 12;
  std::memcpy(&rec[0], &v, 2);
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 3, 0, TEXT, FOCUS, ' ', 0, TYPE_INT16);
  CreateField(2, 2, 5, 3, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  virt::ExtKey(virt::END);
  virt::ExtKey(virt::DEL);  // nothing under the cursor past the end
  virt::Key(virt::BACKSPACE);
  virt::Key(virt::TAB);
  Run();
  std::memcpy(&v, &rec[0], 2);
  EXPECT_EQ(v, 1);
  // Left from past the end steps onto the last place.
  GoToField(1);
  virt::ExtKey(virt::END);
  virt::ExtKey(virt::LEFT);
  Run();
  EXPECT_EQ(screen::CursorCol(), 1 + 5 + 2);
}

TEST_F(FormTest, ProperCaseAfterEveryKey) {
  OpenFormWindow();
  std::fill_n(rec.begin(), 12, ' ');
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 12, 0, TEXT, FOCUS, ' ', 0, TYPE_PROPER);
  RefreshForm();
  GoToField(1);
  virt::Text("mCDONALD lk");
  Run();
  EXPECT_EQ(At(1, 5, 12), "Mcdonald Lk ");
}

// The accented letters of code page 437 that have both forms in it change
// case wherever a field changes case (é É, ü Ü, ñ Ñ, ç Ç, ä Ä, å Å, æ Æ,
// ö Ö); one whose capital the code page lacks (à) stays as typed.
TEST_F(FormTest, AccentedLettersChangeCaseWhereTheFieldDoes) {
  struct Case {
    int type;
    const char* typed;
    const char* stored;  // code page 437
  } cases[] = {
      {TYPE_UPPER, "\x82t\x82 \x81\xA4\x85", "\x90T\x90 \x9A\xA5\x85 "},
      {TYPE_UPPER, "\x87\x84\x86\x91\x94", "\x80\x8E\x8F\x92\x99   "},
      {TYPE_PROPER, "\x90T\x90 \xA4\x9A", "\x90t\x82 \xA5\x81  "},
      {TYPE_LOWER, "\x90\x80\x9A\xA5", "\x82\x87\x81\xA4    "},
      {21, "\x82\x90", "\x90\x82      "},  // mask "Aa": capital, then small
  };
  SetFormMask(21, "AaXXXXXX");
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  std::fill(rec.begin(), rec.end(), ' ');
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    CreateField(n, n, 5, 8, 0, TEXT, FOCUS, ' ', 0, c.type);
  }
  RefreshForm();
  GoToField(1);
  for (const Case& c : cases) {
    virt::Text(c.typed);
    virt::Key(virt::TAB);
  }
  Run();
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(std::string(rec.begin() + 8 * i, rec.begin() + 8 * i + 8), cases[i].stored)
        << "field " << i + 1;
}

// A typed character that code page 437 cannot store gets the beep; the
// field takes the others.
TEST_F(FormTest, ACharacterTheCodePageCannotStoreBeeps) {
  OpenFormWindow();
  std::fill_n(rec.begin(), 8, ' ');
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 8, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  virt::Typed("5\xe2\x82\xac \xe2\x80\x94 \xc3\xa9\xf0\x9f\x90\x9f");  // 5€ — é🐟
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 8), "5  \x82    ");
  EXPECT_EQ(virt::Bells(), 3);
}

TEST_F(FormTest, TabWrapsAndEnterEitherMovesOrEnds) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  CreateField(2, 2, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  CreateField(3, 3, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(3);
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(CurrentFormObject(), 1);
  virt::ExtKey(virt::SHIFT_TAB);
  Run();
  EXPECT_EQ(CurrentFormObject(), 3);
  virt::Key(virt::ENTER);
  EXPECT_EQ(Run(), std::vector<int>{EV_FOCUS});
  EXPECT_EQ(CurrentFormObject(), 1);
  SetEnterEndsForm(true);
  virt::Text("ab");
  virt::Key(virt::ENTER);
  EXPECT_EQ(Run(), (std::vector<int>{1, 1, EV_ENTER}));
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 4), "ab  ");  // committed before 15
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::CTRL_END);
  EXPECT_EQ(Run(), (std::vector<int>{EV_FOCUS, EV_FOCUS}));
  EXPECT_EQ(CurrentFormObject(), 3);
}

// Pasted text is typed into the field: its line breaks and tabs are blanks,
// never Enter or Tab, and its other control characters are dropped.
TEST_F(FormTest, APasteIsTypedIntoTheFieldAndItsLineBreaksAreNotEnter) {
  struct Case {
    const char* name;
    const char* pasted;
    const char* field;
  } cases[] = {
      {"CR LF", "ab\r\ncd", "ab cd     "},
      {"LF", "ab\ncd\n", "ab cd     "},
      {"CR and tab", "ab\rc\td", "ab c d    "},
      {"controls dropped",
       "a\x1b\x0c\x01"
       "b",
       "ab        "},
      {"accented letter", "\xc3\xa9t\xc3\xa9", "\u00e9t\u00e9       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OpenFormWindow();
    BindFormBuffer(CurrentWindow(), rec);
    CreateField(1, 1, 5, 10, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
    CreateField(2, 2, 5, 10, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
    RefreshForm();
    GoToField(1);
    SetEnterEndsForm(true);
    virt::Paste(c.pasted);
    std::vector<int> events = Run();
    for (int e : events) EXPECT_EQ(e, EV_KEY);
    EXPECT_EQ(CurrentFormObject(), 1);
    EXPECT_EQ(At(1, 5, 10), c.field);
  }
}

TEST_F(FormTest, PageKeysStoreTheEditedFieldForTheApplication) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(1);
  virt::Text("pike");
  virt::ExtKey(virt::PGDN);
  EXPECT_EQ(Run().back(), EV_PGDN);
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 4), "pike");
  virt::Key(virt::ESC);
  EXPECT_EQ(Run(), std::vector<int>{EV_ESC});
}

// ---- buttons, check boxes, radio buttons ----

TEST_F(FormTest, RadioGroupSharesOneValue) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateRadioButton(1, 1, 2, TEXT, FOCUS, "Small", 'S', 0, 2);
  CreateRadioButton(2, 2, 2, TEXT, FOCUS, "Medium", 'M', 0, 2);
  CreateRadioButton(3, 3, 2, TEXT, FOCUS, "Large", 'L', 0, 2);
  RefreshForm();
  GoToField(3);
  virt::Key(' ');
  EXPECT_EQ(Run(), std::vector<int>{EV_BUTTON});
  std::int16_t v;
  std::memcpy(&v, rec.data(), 2);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(At(3, 2, 8), "(\xE2\x80\xA2)Large");
  EXPECT_EQ(At(1, 2, 8), "( )Small");
  virt::ExtKey(virt::DOWN);  // wraps to the first
  Run();
  std::memcpy(&v, rec.data(), 2);
  EXPECT_EQ(v, 1);
  virt::Alt('M');
  Run();
  std::memcpy(&v, rec.data(), 2);
  EXPECT_EQ(v, 2);
}

TEST_F(FormTest, ButtonsByKeyHotLetterAndMouse) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  CreateButton(2, 3, 2, TEXT, FOCUS, "Save", 'S', 0, 1);
  CreateButton(3, 3, 12, TEXT, FOCUS, "Quit", 'Q', 0, 1);
  CreateCheckBox(4, 5, 2, TEXT, FOCUS, "Released", 'R', 0, 0);
  RefreshForm();
  EXPECT_EQ(At(3, 2, 8), "< Save >");
  EXPECT_EQ(virt::AttrAt(4, 3 + 2), FOCUS);  // the hot letter
  auto word = [&] {
    std::int16_t v;
    std::memcpy(&v, &rec[4], 2);
    return v;
  };
  GoToField(1);
  virt::Text("walleye");  // the last place takes the keys beyond the width
  virt::Alt('Q');
  EXPECT_EQ(Run().back(), EV_BUTTON);
  EXPECT_EQ(word(), -2);
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 4), "wale");
  SetFieldValueStep(2, 0);
  EXPECT_EQ(word(), 0);
  Click(4, 3);  // on "< Save >"
  EXPECT_EQ(Run(), std::vector<int>{EV_BUTTON});
  EXPECT_EQ(word(), -1);
  EXPECT_EQ(CurrentFormObject(), 2);
  // Pressed, then released off the button: not pressed after all.
  SetFieldValueStep(2, 0);
  virt::Mouse(screen::MouseAction::Press, screen::MouseButton::Left, 4, 13);
  virt::Mouse(screen::MouseAction::Release, screen::MouseButton::Left, 20, 60);
  Run();
  EXPECT_EQ(word(), 0);
  // The check box keeps its own word.
  GoToField(4);
  virt::Key(' ');
  EXPECT_EQ(Run(), std::vector<int>{EV_BUTTON});
  EXPECT_EQ(rec[6], 1);
  EXPECT_EQ(At(5, 2, 11), "[X]Released");
  Click(6, 3);
  Run();
  EXPECT_EQ(rec[6], 0);
}

// ---- list boxes and scroll bars ----

TEST_F(FormTest, ListBoxByKeysAndMouse) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("Lake " + std::to_string(i));
  SetFormList(1, lines);
  CreateListBox(1, 2, 5, 7, 20, TEXT, FOCUS, "1", 1, 0);  // 5 lines shown
  RefreshForm();
  GoToField(1);
  auto selected = [&] {
    std::int16_t v;
    std::memcpy(&v, rec.data(), 2);
    return v;
  };
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);
  EXPECT_EQ(Run(), (std::vector<int>{EV_LISTMOVE, EV_LISTMOVE}));
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(virt::AttrAt(2 + 1 + 2, 5 + 2), FOCUS);
  virt::ExtKey(virt::END);
  Run();
  EXPECT_EQ(selected(), 20);
  EXPECT_EQ(At(7, 6, 7), "Lake 20");  // scrolled so the last line shows
  virt::ExtKey(virt::HOME);
  virt::Wheel(false);  // the wheel moves the highlight a line per notch
  virt::Wheel(false);
  virt::Wheel(true);
  EXPECT_EQ(Run(), (std::vector<int>(4, EV_LISTMOVE)));
  EXPECT_EQ(selected(), 2);
  virt::ExtKey(virt::HOME);
  virt::ExtKey(virt::PGDN);
  Run();
  EXPECT_EQ(selected(), 6);
  // Click on the third line shown, then again on it: chosen.
  const int firstShown = 2;  // line 2 is at the box's top now
  Click(2 + 1 + 3, 5 + 3);
  EXPECT_EQ(Run(), std::vector<int>{EV_LISTMOVE});
  EXPECT_EQ(selected(), firstShown + 2);
  Click(2 + 1 + 3, 5 + 3);
  EXPECT_EQ(Run(), std::vector<int>{EV_LISTCHOOSE});
  // Dragging down the box selects the line under the pointer as it goes.
  virt::Mouse(screen::MouseAction::Press, screen::MouseButton::Left, 2 + 1 + 1, 5 + 3);
  virt::Wait(60);
  virt::Mouse(screen::MouseAction::Move, screen::MouseButton::Left, 2 + 1 + 2, 5 + 3);
  virt::Wait(60);
  virt::Mouse(screen::MouseAction::Move, screen::MouseButton::Left, 2 + 1 + 4, 5 + 3);
  virt::Wait(60);
  // Released on the frame below the lines: the line last dragged over stays.
  virt::Mouse(screen::MouseAction::Release, screen::MouseButton::Left, 2 + 1 + 6, 5 + 3);
  virt::Wait(100);
  Run();
  EXPECT_EQ(selected(), firstShown + 3);
}

TEST_F(FormTest, ScrollBarObjects) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateScrollBar(1, OBJ_VSCROLL, 2, 40, 10, TEXT, FOCUS, 0);
  CreateScrollBar(2, OBJ_HSCROLL, 15, 2, 20, TEXT, FOCUS, 0);
  RefreshForm();
  EXPECT_EQ(virt::CharAt(3, 41), 24);
  EXPECT_EQ(virt::CharAt(3 + 9, 41), 25);
  Click(3, 41);
  Click(12, 41);
  Click(7, 41);  // fifth cell: track place 3
  Click(16, 3);
  Click(16, 22);
  Click(16, 8);
  EXPECT_EQ(Run(), (std::vector<int>{EV_VUP, EV_VDOWN, EV_VTRACK, EV_HLEFT, EV_HRIGHT, EV_HTRACK}));
  std::int16_t v;
  std::memcpy(&v, rec.data(), 2);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(virt::CharAt(7, 41), 178);
  std::memcpy(&v, &rec[2], 2);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(GetEvent(EV_HTRACK), 2);
}

TEST_F(FormTest, LooksOfTheOtherKinds) {
  OpenFormWindow();
  std::memcpy(rec.data(), "/home/me  ", 10);
  BindFormBuffer(CurrentWindow(), rec);
  CreateKeyThrough(1, 1, 2, 10, TEXT, FOCUS, 'P', 0);
  CreateFramedButton(2, 3, 2, TEXT, FOCUS, "Go", 'G', 0, 1);
  CreateBarButton(3, 7, 2, TEXT, FOCUS, "Stop", 'S', 0, 2);
  RefreshForm();
  GoToField(3);
  EXPECT_EQ(At(1, 2, 10), "/home/me  ");
  EXPECT_EQ(At(3, 2, 6), "\u250C\u2500\u2500\u2500\u2500\u2510");
  EXPECT_EQ(At(4, 2, 6), "\u2502 Go \u2502");
  EXPECT_EQ(At(5, 2, 6), "\u2514\u2500\u2500\u2500\u2500\u2518");
  EXPECT_EQ(At(7, 2, 8), "\u2590 Stop \u258C");
  // Every key but Tab and Esc on the key-through object is the application's.
  GoToField(1);
  virt::Text("x");
  virt::ExtKey(virt::DOWN);
  EXPECT_EQ(Run(), (std::vector<int>{1, 1}));
  EXPECT_EQ(LastKey(), std::string("\0P", 2));
  Click(5, 4);  // the framed button's label row
  EXPECT_EQ(Run(), std::vector<int>{EV_BUTTON});
  EXPECT_EQ(rec[10], 0xFF);
  EXPECT_EQ(CurrentFormObject(), 2);
}

TEST_F(FormTest, ClosingTheWindowEndsItsForm) {
  const int w = OpenFormWindow();
  BindFormBuffer(w, rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  EXPECT_EQ(GetWindowInfo(w).objectCount, 1);
  CloseWindow(w);
  EXPECT_FALSE(detail::WindowHasForm(w));
  // The same handle again, with tracking off: the old objects and record are
  // forgotten, not edited through.
  SetToolkitOptions({.popupZones = true, .objectTracking = false, .windowExtras = true});
  EXPECT_EQ(OpenFormWindow(), w);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  CloseWindow(w);
  EXPECT_EQ(OpenFormWindow(), w);
  EXPECT_FALSE(detail::WindowHasForm(w));
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);  // not "already in use"
  RefreshForm();
  EXPECT_EQ(At(1, 5, 4), "    ");  // no record bound yet
  SetToolkitOptions(ToolkitOptions{});
}

// ---- fatal errors ----

TEST_F(FormTest, FatalMessages) {
  OpenFormWindow();
  const int w = CurrentWindow();
  BindFormBuffer(w, rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  try {
    CreateField(1, 2, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
    ADD_FAILURE();
  } catch (const screen::FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Button 1  is already in use in Window " + std::to_string(w) + " ");
  }
  for (int n = 2; n <= 32; ++n) CreateField(n, 1, 1, 1, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  try {
    CreateField(33, 2, 5, 4, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
    ADD_FAILURE();
  } catch (const screen::FatalError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Out of handles at button 33  in window " + std::to_string(w) + " ");
  }
}

TEST_F(FormTest, NoObjectsInAResizableWindow) {
  const int w = NewWindowHandle();
  DefineWindow(w, 10, 40, TEXT, 1, 0, 0, WF_RESIZE | WF_CLICKRAISE);
  DisplayWindow(w, 1, 1, 10, 40);
  try {
    CreateButton(1, 2, 2, TEXT, FOCUS, "Ok", 'O', 0, 1);
    ADD_FAILURE();
  } catch (const screen::FatalError& e) {
    EXPECT_STREQ(e.what(), "Cannot open button in re-sizable window");
  }
}

TEST_F(FormTest, InvalidDataTypeIsFatalWhenRead) {
  OpenFormWindow();
  BindFormBuffer(CurrentWindow(), rec);
  CreateField(1, 1, 5, 4, 0, TEXT, FOCUS, ' ', 0, 10);
  try {
    RefreshForm();
    ADD_FAILURE();
  } catch (const screen::FatalError& e) {
    EXPECT_STREQ(e.what(), "TYPE Error");
  }
}

// A click on a mask literal that has no editable place before it (a mask
// that opens with one) puts the cursor on the first editable place, so typing
// goes in.
TEST_F(FormTest, ClickOnALeadingLiteralTypesIntoTheField) {
  SetFormMask(22, "(999) 999");
  const int w = OpenFormWindow();
  BindFormBuffer(w, rec);
  std::fill(rec.begin(), rec.end(), ' ');
  CreateField(1, 2, 10, 9, 0, TEXT, FOCUS, ' ', 0, 22);
  CreateField(2, 4, 10, 5, 0, TEXT, FOCUS, ' ', 0, TYPE_TEXT);
  RefreshForm();
  GoToField(2);
  Click(3, 11);  // on the "(" of field 1
  virt::Text("123");
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 9), "(123)    ");
}

// ---- the form file ----

// Builds a resource file whose section 1 holds the given form resources.
struct FormFileObject {
  std::string label;
  char hot = ' ';
  int row = 1, col = 1, width = 1, decimals = 0, attr = 0, focusAttr = 0, help = 0, group = 0;
  int kind = 1, type = 1, first = 0, number = 1, window = 0, focus = 1, changed = 0;
  int offset = 0, size = 0;
};

std::vector<std::uint8_t> FormBytes(const std::vector<FormFileObject>& objects, int count = -1) {
  std::vector<std::uint8_t> b;
  auto word = [&](int v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
  };
  word(0);  // skipped
  word(count < 0 ? int(objects.size()) : count);
  for (const auto& o : objects) {
    std::string label = o.label;
    label.resize(20, ' ');
    b.insert(b.end(), label.begin(), label.end());
    b.push_back(std::uint8_t(o.hot));
    for (int v : {o.row, o.col, o.width, o.decimals, o.attr, o.focusAttr, o.help, o.group, o.kind,
                  o.type, o.first, o.number, o.window, o.focus, o.changed, o.offset, o.size})
      word(v);
  }
  return b;
}

std::vector<std::uint8_t> ResourceFile(const std::vector<std::vector<std::uint8_t>>& forms) {
  std::vector<std::uint8_t> f(84, 0);
  auto word = [&](std::vector<std::uint8_t>& v, int x) {
    v.push_back(std::uint8_t(x & 0xFF));
    v.push_back(std::uint8_t((x >> 8) & 0xFF));
  };
  word(f, 1);  // one section
  word(f, int(forms.size()));
  std::size_t dir = f.size();
  for (std::size_t i = 0; i < forms.size(); ++i) word(f, 0);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    int pos = int(f.size()) + 1;
    f[dir + 2 * i] = std::uint8_t(pos & 0xFF);
    f[dir + 2 * i + 1] = std::uint8_t(pos >> 8);
    f.insert(f.end(), forms[i].begin(), forms[i].end());
  }
  return f;
}

class FormFileTest : public FormTest {
 protected:
  void TearDown() override { fs::remove(path_); }
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path_;
  }
  std::string path_ =
      (fs::temp_directory_path() / ("creelbox-form-" + std::to_string(::getpid()) + ".ovl"))
          .string();
};

TEST_F(FormFileTest, LoadsAndEditsAForm) {
  FormFileObject name{"", 'N', 1, 10, 8, 0, 0, 0, 0, 0, OBJ_FIELD, TYPE_UPPER, 0, 1, 0, 1, 0, 0, 8};
  FormFileObject phone{"", 'P', 2, 10, 12, 0, 0, 0, 0, 0, OBJ_FIELD, 19, 0, 2, 0, 1, 0, 8, 12};
  FormFileObject ok{"Ok", 'O', 4, 2, 6, 0, 0, 0, 0, 1, OBJ_BUTTON, 0, 0, 3, 0, 1, 0, 20, 2};
  Write(ResourceFile({FormBytes({name}), FormBytes({name, phone, ok})}));
  const int w = OpenFormWindow();
  std::fill(rec.begin(), rec.end(), ' ');
  EXPECT_EQ(LoadForm(path_, 2, w), 0);
  EXPECT_EQ(ToolkitError(), 0);
  BindFormBuffer(w, rec);
  EXPECT_EQ(ToolkitError(), 0);
  rec[20] = rec[21] = 0;
  RefreshForm();
  GoToField(1);
  virt::Text("bass");
  virt::Key(virt::TAB);
  virt::Text("6125551234");
  virt::Alt('O');
  EXPECT_EQ(Run().back(), EV_BUTTON);
  EXPECT_EQ(std::string(rec.begin(), rec.begin() + 20), "BASS    612-555-1234");
  EXPECT_EQ(rec[20], 0xFF);  // -1
  EXPECT_EQ(At(4, 2, 6), "< Ok >");
}

TEST_F(FormFileTest, MissingFileAndAbsentResource) {
  const int w = OpenFormWindow();
  EXPECT_EQ(LoadForm(path_ + ".none", 1, w), 53);
  EXPECT_EQ(ToolkitError(), 53);
  FormFileObject one;
  one.size = 1;
  Write(ResourceFile({FormBytes({one})}));
  EXPECT_EQ(LoadForm(path_, 2, w), 63);
  EXPECT_EQ(LoadForm(path_, 1, w), 0);
  EXPECT_TRUE(detail::WindowHasForm(w));
}

TEST_F(FormFileTest, CorruptFormsAreRefusedWhole) {
  FormFileObject good{"", ' ', 1, 10, 8, 0, 0, 0, 0, 0, OBJ_FIELD, TYPE_TEXT, 0, 1, 0, 1, 0, 0, 8};
  auto with = [&](auto change) {
    FormFileObject o = good;
    change(o);
    FormFileObject second = good;
    second.number = 2;
    second.offset = 8;
    return std::vector<FormFileObject>{second, o};
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> form;
  };
  std::vector<Case> cases = {
      {"count past the end", FormBytes({good}, 2)},
      {"negative count", FormBytes({good}, -1 & 0xFFFF)},
      {"kind 0", FormBytes(with([](auto& o) { o.kind = 0; }))},
      {"kind 11", FormBytes(with([](auto& o) { o.kind = 11; }))},
      {"type 10", FormBytes(with([](auto& o) { o.type = 10; }))},
      {"type 33", FormBytes(with([](auto& o) { o.type = 33; }))},
      {"object number 0", FormBytes(with([](auto& o) { o.number = 0; }))},
      {"object number twice", FormBytes(with([](auto& o) { o.number = 2; }))},
      {"negative offset", FormBytes(with([](auto& o) { o.offset = -4; }))},
      {"size below the value", FormBytes(with([](auto& o) { o.size = 4; }))},
      {"field wider than the edit line", FormBytes(with([](auto& o) {
         o.width = 200;
         o.size = 200;
       }))},
      {"list number 7", FormBytes(with([](auto& o) {
         o.kind = OBJ_LISTBOX;
         o.group = 7;
         o.size = 2;
       }))},
      {"outside the bound record", FormBytes(with([](auto& o) { o.offset = 250; }))},
      {"truncated", std::vector<std::uint8_t>{0, 0, 1}},
  };
  const int w = OpenFormWindow();
  for (const auto& c : cases) {
    Write(ResourceFile({c.form}));
    BindFormBuffer(w, rec);
    EXPECT_EQ(LoadForm(path_, 1, w), 63) << c.what;
    EXPECT_FALSE(detail::WindowHasForm(w)) << c.what;
  }
  // A record bound after loading that is too short: the error is reported and
  // the value outside it is neither shown nor written.
  Write(ResourceFile({FormBytes(with([](auto& o) { o.offset = 250; }))}));
  std::array<std::uint8_t, 256> none{};
  BindFormBuffer(w, nullptr, 0);
  EXPECT_EQ(LoadForm(path_, 1, w), 0);
  BindFormBuffer(w, none);
  EXPECT_EQ(ToolkitError(), 63);
  RefreshForm();
  GoToField(1);
  virt::Text("abc");
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(At(1, 10, 8), "        ");
}

// A form may give a text value more room in the record than its width: the
// blank padding stops at the end of the bound record.
TEST_F(FormFileTest, TextPaddingStaysInsideTheRecord) {
  FormFileObject wide{"",        ' ',       1, 10, 8, 0, 0, 0,   0, 0,
                      OBJ_FIELD, TYPE_TEXT, 0, 1,  0, 1, 0, 248, 16};
  Write(ResourceFile({FormBytes({wide})}));
  const int w = OpenFormWindow();
  std::vector<std::uint8_t> memory(272, '#');
  EXPECT_EQ(LoadForm(path_, 1, w), 0);
  BindFormBuffer(w, memory.data(), 256);
  EXPECT_EQ(ToolkitError(), 0);
  RefreshForm();
  GoToField(1);
  virt::Text("abc");
  virt::Key(virt::TAB);
  Run();
  EXPECT_EQ(std::string(memory.begin() + 248, memory.begin() + 256), "abc     ");
  EXPECT_EQ(std::string(memory.begin() + 256, memory.end()), std::string(16, '#'));
}

// A radio button that is not shown is skipped by Up and Down, and the ones
// around it still step to each other in both directions.
TEST_F(FormFileTest, ArrowsStepOverAHiddenRadioButton) {
  auto radio = [](int number, int row, int focus) {
    return FormFileObject{"",        ' ', row, 2,      5, 0,     0, 0, 0, 2,
                          OBJ_RADIO, 0,   0,   number, 0, focus, 0, 0, 2};
  };
  Write(ResourceFile({FormBytes({radio(1, 1, 1), radio(2, 2, -1), radio(3, 3, 1)})}));
  const int w = OpenFormWindow();
  EXPECT_EQ(LoadForm(path_, 1, w), 0);
  BindFormBuffer(w, rec);
  rec[0] = 3;
  RefreshForm();
  GoToField(3);
  virt::ExtKey(virt::UP);
  Run();
  EXPECT_EQ(rec[0], 1);
  virt::ExtKey(virt::DOWN);
  Run();
  EXPECT_EQ(rec[0], 3);
  virt::ExtKey(virt::DOWN);
  Run();
  EXPECT_EQ(rec[0], 1);
}

}  // namespace
