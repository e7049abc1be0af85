// Message boxes and the file picker, driven as a user would: keys and clicks
// through the virtual screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using testing_support::ScreenTest;
namespace fs = std::filesystem;

class DialogTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InitForms();
    virt::SetIdleLimitMs(2000);
  }
  // Where a text stands on the screen (row, column), or (0, 0).
  std::pair<int, int> Find(const std::string& text) {
    for (int r = 1; r <= 25; ++r) {
      std::string row = virt::RowText(r);
      auto at = row.find(text);
      if (at == std::string::npos) continue;
      int col = 1;  // count characters, not UTF-8 bytes
      for (std::size_t i = 0; i < at; ++i) col += (std::uint8_t(row[i]) & 0xC0) != 0x80;
      return {r, col};
    }
    return {0, 0};
  }
  void Click(int row, int col) {
    virt::Click(row, col);
    virt::Wait(100);
  }
};

TEST_F(DialogTest, MessageOnlyHasOneOkButton) {
  virt::Key(virt::ENTER);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, "Record saved"), 1);
  EXPECT_FALSE(Modal());
  EXPECT_EQ(StackDepth(), 0);
  virt::Key(virt::ESC);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, "Record saved"), 0);
}

TEST_F(DialogTest, MessageBoxLayoutAndModal) {
  try {
    MessageBox(0, 0, 0x70, 0x7F, "Are you sure you want to delete this record?", "Cancel", "C",
               "Yes", "Y");
    ADD_FAILURE();
  } catch (const screen::ScriptExhausted&) {
  }
  EXPECT_TRUE(Modal());
  // 48 columns (the message and 4), 7 rows, centred: frame at row 10, column 17.
  WindowInfo w = GetWindowInfo(CurrentWindow());
  EXPECT_EQ(w.height, 7);
  EXPECT_EQ(w.width, 48);
  EXPECT_EQ(w.top, 10);
  EXPECT_EQ(w.left, 17);
  EXPECT_EQ(Find("Are you sure you want to delete this record?").first, 12);
  // Buttons on client row 5 at columns gap = 10 and 2 x gap + 6 + 4 = 30.
  EXPECT_EQ(Find("< Cancel >"), std::make_pair(15, 17 + 10));
  EXPECT_EQ(Find("< Yes >"), std::make_pair(15, 17 + 30));
}

TEST_F(DialogTest, MessageBoxAnswersByKeyAndMouse) {
  const char* text = "Are you sure you want to delete this record?";
  virt::Key('y');
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, text, "Cancel", "C", "Yes", "Y"), 2);
  virt::ExtKey(virt::RIGHT);
  virt::Key(virt::ENTER);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, text, "Cancel", "C", "Yes", "Y"), 2);
  virt::Key(virt::ENTER);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, text, "Cancel", "C", "Yes", "Y"), 1);
  Click(15, 17 + 30 + 2);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, text, "Cancel", "C", "Yes", "Y"), 2);
  Click(15, 17 + 10 + 3);
  EXPECT_EQ(MessageBox(0, 0, 0x70, 0x7F, text, "Cancel", "C", "Yes", "Y"), 1);
  virt::Alt('T');
  EXPECT_EQ(MessageBox(0, 0, 0x13, 0x1E, "Printer?", "OK", "O", "Cancel", "C", "Try", "T"), 3);
}

// Three buttons under a short message: one blank at least before, between
// and after them, all inside the frame.
TEST_F(DialogTest, ThreeButtonsUnderAShortMessageStayInsideTheFrame) {
  try {
    MessageBox(0, 0, 0x70, 0x7F, "Save this trip?", "Yes", "Y", "No", "N", "Cancel", "C");
    ADD_FAILURE();
  } catch (const screen::ScriptExhausted&) {
  }
  WindowInfo w = GetWindowInfo(CurrentWindow());
  const auto yes = Find("< Yes >"), no = Find("< No >"), cancel = Find("< Cancel >");
  ASSERT_GT(cancel.first, 0) << virt::ScreenDump();
  EXPECT_GT(yes.second, w.left + 1);
  EXPECT_GT(no.second, yes.second + 7);
  EXPECT_GT(cancel.second, no.second + 6);
  EXPECT_LT(cancel.second + 9, w.left + w.width - 1);
}

// A question that would replace or delete something starts on its No: Enter
// alone keeps what is there; Left reaches Yes.
TEST_F(DialogTest, AQuestionCanStartOnItsSecondButton) {
  virt::Key(virt::ENTER);
  EXPECT_EQ(MessageBoxWithDefault(2, 0, 0, 0x13, 0x1E, "Replace it?", "Yes", "Y", "No", "N"), 2);
  virt::ExtKey(virt::LEFT);
  virt::Key(virt::ENTER);
  EXPECT_EQ(MessageBoxWithDefault(2, 0, 0, 0x13, 0x1E, "Replace it?", "Yes", "Y", "No", "N"), 1);
  virt::Key(virt::ENTER);  // a button it does not have: the first
  EXPECT_EQ(MessageBoxWithDefault(5, 0, 0, 0x13, 0x1E, "Replace it?", "Yes", "Y", "No", "N"), 1);
}

TEST_F(DialogTest, ALongMessageWrapsInsideTheScreen) {
  const std::string path = "/home/angler/logs/" + std::string(40, 'x') + "/LAKE.DBF";
  const std::string text = "Filename \"" + path + "\" does not exists!";
  try {
    MessageBox(0, 0, 0x70, 0x7F, text);
    ADD_FAILURE();
  } catch (const screen::ScriptExhausted&) {
  }
  WindowInfo w = GetWindowInfo(CurrentWindow());
  EXPECT_GE(w.left, 2);  // its shadow stays on screen too
  EXPECT_LE(w.left + w.width - 1, 80);
  // Every word is shown, on the lines after the first, with the rule and the
  // button below the last of them.
  std::string shown;
  for (int r = w.top + 1; r < w.top + w.height - 4; ++r)
    shown += virt::RowText(r, w.left + 1, w.width - 2) + " ";
  for (const char* word : {"Filename", path.c_str(), "does", "not", "exists!"})
    EXPECT_NE(shown.find(word), std::string::npos) << word << " in: " << shown;
  EXPECT_GT(w.height, 7);
  EXPECT_EQ(Find("< OK >").first, w.top + w.height - 2);
}

// ---- the file picker ----

class PickerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dir_ = fs::temp_directory_path() / ("creelbox-picker-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Touch(const std::string& name, std::size_t size = 0) {
    std::ofstream(dir_ / name) << std::string(size, 'x');
  }
  // 300 trip logs F001.DBF .. F300.DBF, made in a shuffled order.
  void MakeLogs() {
    std::vector<int> order(300);
    for (int i = 0; i < 300; ++i) order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d.DBF", i);
      Touch(name, std::size_t(i));
    }
    Touch("notes.txt");
  }
  // Runs the picker until the script is used up; the picker stays on screen.
  void RunOpen(std::string mask) {
    try {
      FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "[ File Directory ]");
      ADD_FAILURE() << "the picker returned";
    } catch (const screen::ScriptExhausted&) {
    }
  }
  // Screen position of client row r, column c of the picker (21 x 60, centred).
  static int Row(int r) { return 3 + r; }
  static int Col(int c) { return 11 + c; }
  std::string Cell(int index) {  // the list place of a visible index
    return virt::RowText(Row(index % 8 + 8), Col((index / 8) * 14 + 3), 13);
  }
  fs::path dir_;
};

TEST_F(PickerTest, ShowsTheFirst250SortedInColumns) {
  MakeLogs();
  RunOpen((dir_ / "*.dbf").string());
  EXPECT_EQ(virt::RowText(Row(2), Col(2), 10), "File Name:");
  EXPECT_EQ(Find("[ File Directory ]").first, Row(0));
  EXPECT_EQ(Cell(0), "F001.DBF     ");
  EXPECT_EQ(Cell(7), "F008.DBF     ");
  EXPECT_EQ(Cell(8), "F009.DBF     ");
  EXPECT_EQ(Cell(31), "F032.DBF     ");
  // The first entry is highlighted as a bar in the list attribute; the other
  // names and the empty places after the last stand in the window's colour.
  EXPECT_EQ(virt::AttrAt(Row(8), Col(3)), 0x1B);
  EXPECT_EQ(virt::AttrAt(Row(8), Col(15)), 0x1B);
  EXPECT_EQ(virt::AttrAt(Row(9), Col(3)), 0x1F);
  EXPECT_EQ(virt::AttrAt(Row(9), Col(15)), 0x1F);
  EXPECT_NE(virt::RowText(Row(17)).find("  F001    .DBF          1  "), std::string::npos);
  EXPECT_NE(virt::RowText(Row(5), Col(14), 40).find(fs::canonical(dir_).filename().string()),
            std::string::npos);
}

TEST_F(PickerTest, KeysMoveTheHighlightAndEnterChooses) {
  MakeLogs();
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::DOWN);   // F004
  virt::ExtKey(virt::RIGHT);  // F012
  virt::ExtKey(virt::UP);
  virt::ExtKey(virt::UP);
  virt::ExtKey(virt::UP);
  virt::ExtKey(virt::UP);  // wraps inside the column: F016
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_NE(virt::RowText(Row(17)).find("F016    .DBF"), std::string::npos);
  virt::ResetToolkit();
  virt::SetIdleLimitMs(2000);
  virt::ExtKey(virt::END);  // the last listed is F250: 50 more are not shown
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_NE(virt::RowText(Row(17)).find("F250    .DBF"), std::string::npos);
  EXPECT_EQ(Cell(1), "F226.DBF     ");  // the view moved to the last four columns
  virt::ResetToolkit();
  std::string mask = (dir_ / "*.DBF").string();
  virt::ExtKey(virt::END);
  virt::ExtKey(virt::LEFT);
  virt::Key(virt::ENTER);
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "F242.DBF").string());
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_FALSE(Modal());
}

TEST_F(PickerTest, MouseHighlightsThenChooses) {
  MakeLogs();
  std::string mask = (dir_ / "*.DBF").string();
  Click(Row(8 + 2), Col(14 + 3 + 1));  // third row, second column: F011
  Click(Row(8 + 2), Col(14 + 3 + 1));  // again: chosen
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "F011.DBF").string());
  // The scroll bar's right arrow moves a column; a click shows the name.
  virt::ResetToolkit();
  virt::SetIdleLimitMs(2000);
  Click(Row(16), Col(2 + 55));
  Click(Row(8), Col(3));
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_EQ(virt::RowText(Row(2), Col(14), 8), "F001.DBF");
  EXPECT_NE(virt::RowText(Row(17)).find("F001    .DBF"), std::string::npos);
}

// The name field has the focus from the start, with the cursor in it: what
// is typed is the name (a letter never moves the list from there), the first
// key replacing the highlighted name that the field shows. The arrows, Home
// and End still move the highlight and bring its name along; Tab goes on to
// the list and the buttons.
TEST_F(PickerTest, TheNameFieldHasTheFocusAndTakesWhatIsTyped) {
  MakeLogs();
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_EQ(CurrentFormObject(), 1);
  EXPECT_TRUE(screen::CursorShown());
  EXPECT_EQ(screen::CursorRow(), Row(2));
  EXPECT_EQ(screen::CursorCol(), Col(14));
  EXPECT_EQ(virt::RowText(Row(2), Col(14), 9), "F001.DBF ");

  virt::ResetToolkit();
  virt::Text("OTHER.DBF");
  virt::Key(virt::ENTER);
  std::string mask = (dir_ / "*.DBF").string();
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "OTHER.DBF").string());

  struct Case {
    std::vector<std::uint8_t> moves;
    const char* name;
  };
  for (const Case& c :
       {Case{{virt::DOWN, virt::DOWN}, "F003.DBF"}, Case{{virt::DOWN, virt::RIGHT}, "F010.DBF"},
        Case{{virt::END}, "F250.DBF"}, Case{{virt::END, virt::HOME}, "F001.DBF"},
        Case{{virt::END, virt::LEFT, virt::UP}, "F241.DBF"}}) {
    virt::ResetToolkit();
    virt::SetIdleLimitMs(2000);
    for (std::uint8_t m : c.moves) virt::ExtKey(m);
    RunOpen((dir_ / "*.DBF").string());
    EXPECT_EQ(CurrentFormObject(), 1) << c.name;
    EXPECT_EQ(virt::RowText(Row(2), Col(14), 9), std::string(c.name) + " ") << c.name;
    EXPECT_NE(virt::RowText(Row(17)).find(std::string(c.name, 4) + "    .DBF"), std::string::npos)
        << c.name;
  }

  virt::ResetToolkit();
  virt::SetIdleLimitMs(2000);
  virt::Key(virt::TAB);
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_EQ(CurrentFormObject(), 2) << "Tab reaches the list";
  virt::ResetToolkit();
  virt::SetIdleLimitMs(2000);
  virt::Key(virt::TAB);
  virt::Key(virt::TAB);
  RunOpen((dir_ / "*.DBF").string());
  EXPECT_EQ(CurrentFormObject(), 4) << "and then the Ok button";
}

TEST_F(PickerTest, TypedNamesAndPatterns) {
  MakeLogs();
  std::string mask = (dir_ / "*.DBF").string();
  virt::Key(virt::TAB);  // to the list, then back to the name field
  virt::ExtKey(virt::SHIFT_TAB);
  virt::Key(25);  // Ctrl-Y
  virt::Text("F29*.DBF");
  virt::Key(virt::ENTER);  // a new pattern: the list is rebuilt
  virt::ExtKey(virt::END);
  virt::Key(virt::ENTER);
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "F299.DBF").string());
  std::string kept = (dir_ / "*.DBF").string();
  mask = kept;
  virt::Key(25);
  virt::Text("NEWLOG.DBF");
  virt::Key(virt::ENTER);
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "NEWLOG.DBF").string());
  mask = kept;
  virt::Key(virt::ESC);
  EXPECT_FALSE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, kept);
  mask = kept;
  virt::Alt('C');
  EXPECT_FALSE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
}

// F1 and the Help button show the help topic that was current when the
// picker opened, through the application's help display.
TEST_F(PickerTest, F1AndHelpShowTheTopicOfTheMoment) {
  static std::vector<int> shown;
  shown.clear();
  SetDialogHelp([](int topic) { shown.push_back(topic); });
  MakeLogs();
  SetCurrentHelpTopic(73);
  virt::ExtKey(virt::F1);
  virt::Alt('H');
  RunOpen((dir_ / "*.DBF").string());
  SetDialogHelp(nullptr);
  EXPECT_EQ(shown, (std::vector<int>{73, 73}));
  EXPECT_EQ(CurrentHelpTopic(), 73);
}

// Linux names may hold "*" and "?": a listed one is a file to open, only a
// typed one is a new pattern.
TEST_F(PickerTest, ListedNameWithWildcardCharactersIsChosen) {
  Touch("big*one.dbf");
  Touch("what?.dbf");
  for (const auto& [moves, name] : {std::pair{0, "big*one.dbf"}, std::pair{1, "what?.dbf"}}) {
    virt::ResetToolkit();
    for (int i = 0; i < moves; ++i) virt::ExtKey(virt::DOWN);
    virt::Key(virt::ENTER);
    std::string mask = (dir_ / "*.DBF").string();
    EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
    EXPECT_EQ(mask, (fs::canonical(dir_) / name).string());
  }
  // Clicked twice: the same.
  virt::ResetToolkit();
  Click(Row(8 + 1), Col(3));
  Click(Row(8 + 1), Col(3));
  std::string mask = (dir_ / "*.DBF").string();
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "what?.dbf").string());
}

TEST_F(PickerTest, NameWithoutWildcardIsTheAnswerAtOnce) {
  std::string mask = (dir_ / "TRIP.DBF").string();
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "TRIP.DBF").string());
  EXPECT_EQ(virt::Flushes(), 0);  // nothing was shown
  auto old = fs::current_path();
  fs::current_path(dir_);
  mask = "";
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "LOG.DBF", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / "LOG.DBF").string());
  fs::current_path(old);
}

TEST_F(PickerTest, OddNamesAndUnreadableDirectories) {
  const std::string bad = "bad\xff\xfe.dbf";
  const std::string longName = std::string(70, 'L') + ".dbf";
  Touch(bad);
  Touch(longName);
  Touch("Lower.dbf");
  std::string mask = (dir_ / "*.DBF").string();
  RunOpen(mask);
  EXPECT_EQ(Cell(0), "bad??.dbf    ");
  EXPECT_EQ(Cell(1), "LLLLLLLLLLLL~");
  EXPECT_EQ(Cell(2), "Lower.dbf    ");
  // Chosen, each gives back its real name.
  for (const auto& [moves, name] : {std::pair{0, bad}, std::pair{1, longName}}) {
    virt::ResetToolkit();
    for (int i = 0; i < moves; ++i) virt::ExtKey(virt::DOWN);
    virt::Key(virt::ENTER);
    mask = (dir_ / "*.DBF").string();
    EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
    EXPECT_EQ(mask, (fs::canonical(dir_) / name).string());
  }
  // Clicked twice, the long name (cut in the name field) is still the answer.
  virt::ResetToolkit();
  Click(Row(8 + 1), Col(3));
  Click(Row(8 + 1), Col(3));
  mask = (dir_ / "*.DBF").string();
  EXPECT_TRUE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, (fs::canonical(dir_) / longName).string());
  // A directory that cannot be read shows an empty list; Ok with nothing
  // typed is no answer.
  virt::ResetToolkit();
  virt::Key(virt::ENTER);
  mask = (dir_ / "missing" / "*.DBF").string();
  const std::string kept = mask;
  EXPECT_FALSE(FilePicker(0, 0, 0x1F, 0x70, 0x1B, "", mask, "Files"));
  EXPECT_EQ(mask, kept);
}

}  // namespace
