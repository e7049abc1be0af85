/*
 * Checks the text box for comments from its lowest layer up: breaking one line, turning stored
 * text into lines and back, inserting a character with reflow, and the editor's keys. The helpers
 * build a box directly from lines, without wrapping, so a test can start from any layout and
 * cursor position. EditKey() then changes the box in place and answers with a sound or a help or
 * done flag. Rows and columns count from 1, and column W + 1 is the place behind the last
 * character of a full line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/comments.h"

namespace {

using namespace records;

constexpr int W = 74;
constexpr int N = 6;

// s must not be longer than W: the subtraction is unsigned and would wrap round to a huge count.
std::string Pad(const std::string& s) { return s + std::string(W - s.size(), ' '); }

// Brings the box to N lines of exactly W characters.
TextBox Box(std::vector<std::string> lines, int row = 1, int col = 1) {
  TextBox b;
  for (auto& l : lines) l = Pad(l);
  while (lines.size() < N) lines.push_back(Pad(""));
  b.lines = lines;
  b.row = row;
  b.col = col;
  return b;
}

// Cuts blanks at the end only; leading blanks stay visible to the tests.
std::string Trimmed(const std::string& s) {
  auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? "" : s.substr(0, last + 1);
}

std::vector<std::string> Shown(const TextBox& b) {
  std::vector<std::string> out;
  for (const auto& l : b.lines) out.push_back(Trimmed(l));
  return out;
}

void Keys(TextBox& b, const std::string& typed) {
  // unsigned char keeps bytes above 127 from turning into negative key codes.
  for (unsigned char ch : typed) EditKey(b, ch);
}

// Ten-character words fill a line as 6 words + blanks = 65, a seventh does not fit.
std::string Words(int n, char first = 'a') {
  // Words of nine letters with single blanks take 10n - 1 characters: seven take 69 and fit a line
  // of 74, eight take 79 and do not. The letter changes from word to word, so a misplaced word is
  // noticed.
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += std::string(9, char(first + i % 26));
  }
  return s;
}

TEST(WrapLine, SplitsAtTheLastBlankThatFits) {
  struct {
    std::string text;
    int width;
    std::string line, rest;
  } cases[] = {
      {"abc def", 5, "abc  ", "def"},
      {"abc defgh", 7, "abc    ", "defgh"},
      {"abcd ef", 4, "abcd", "ef"},           // the blank right after the line is the split
      {"abcdefgh ij", 4, "abcd", "efgh ij"},  // no blank within: the word is cut
      {"", 4, "    ", ""},
      {"ab", 4, "ab  ", ""},
      {"ab  cd   ", 2, "ab", " cd"},  // only the one blank at the split is dropped
  };
  for (auto& c : cases) {
    // rest starts with junk to show that it is overwritten even when nothing is left over. Blanks
    // at the end of the remainder are dropped too, as the last case shows.
    std::string text = c.text, rest = "junk";
    WrapLine(text, rest, c.width);
    EXPECT_EQ(text, c.line) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(WrapLine, LongWordIsCutAtTheLineWidth) {
  std::string word(100, 'w');
  TextBox b = OpenTextBox(word, W, N);
  EXPECT_EQ(b.lines[0], std::string(74, 'w'));
  EXPECT_EQ(Trimmed(b.lines[1]), std::string(26, 'w'));
}

TEST(CommentsText, StoredFormHasSingleBlanks) {
  TextBox b = OpenTextBox("  first  second   ", W, N);
  EXPECT_EQ(Trimmed(b.lines[0]), "first  second");  // shown as given ...
  EXPECT_EQ(TextBoxText(b), "first second");        // ... and stored with one blank
  // Lines are joined with one blank, the empty line adds nothing, and runs of blanks shrink to
  // one.
  TextBox lines = Box({"one  two", "", "  three"});
  EXPECT_EQ(TextBoxText(lines), "one two three");
}

TEST(CommentsText, TextBeyondTheBoxIsNotShown) {
  std::string text = Words(50);  // far more than six lines
  TextBox b = OpenTextBox(text, W, N);
  std::string stored = TextBoxText(b);
  EXPECT_LT(stored.size(), text.size());
  EXPECT_EQ(text.compare(0, stored.size(), stored), 0);
  // The most a box can give is six full lines and the five blanks that join them, 449 characters.
  EXPECT_LE(stored.size(), std::size_t(N * W + N - 1));
}

TEST(InsertWithReflow, RoomOnTheLineShiftsTheRest) {
  TextBox b = Box({"abcdef"});
  int r = 1, c = 3;
  InsertWithReflow(b.lines, 'X', r, c, W, N);
  EXPECT_EQ(Trimmed(b.lines[0]), "abXcdef");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 4);
}

TEST(InsertWithReflow, FullLinePushesItsLastWordDown) {
  // 7 words of 9 letters, "xy" and "z": 74 characters.
  std::string full = Words(7) + " xy z";
  ASSERT_EQ(full.size(), 74u);
  TextBox b = Box({full, "next"});
  int r = 1, c = 5;
  InsertWithReflow(b.lines, 'Q', r, c, W, N);
  // The first word grows to ten characters and the line ends after "xy" with 73. The z no longer
  // fits and goes down in front of "next".
  EXPECT_EQ(Trimmed(b.lines[0]), "aaaaQaaaaa" + full.substr(9, 63));
  EXPECT_EQ(Trimmed(b.lines[1]), "z next");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 6);  // just after the typed character
}

TEST(InsertWithReflow, CursorFollowsTheCharacterOntoTheNextLine) {
  std::string full = Words(7) + " xy z";
  TextBox b = Box({full});
  int r = 1, c = 75;  // after End on a full line
  InsertWithReflow(b.lines, 'Q', r, c, W, N);
  EXPECT_EQ(Trimmed(b.lines[1]), "zQ");
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
}

// The line begins with the very character the reflow uses as its marker. It must survive, and the
// cursor must end behind the Q in column 21, not near column 1.
TEST(InsertWithReflow, TypedMarkerCharacterIsNotMistakenForTheCursor) {
  std::string full = std::string(1, REFLOW_MARKER) + Words(7).substr(1) + " xy z";
  TextBox b = Box({full});
  int r = 1, c = 20;
  InsertWithReflow(b.lines, 'Q', r, c, W, N);
  EXPECT_EQ(b.lines[0][0], REFLOW_MARKER);
  EXPECT_EQ(b.lines[0][19], 'Q');
  EXPECT_EQ(c, 21);
}

TEST(InsertWithReflow, FullBoxDropsTheCharacterAndClampsTheCursor) {
  // Lines without a blank leave no room anywhere, so the Q is lost and column 75 is pulled back to
  // 74.
  std::vector<std::string> lines(N, std::string(W, 'm'));
  int r = N, c = W + 1;
  InsertWithReflow(lines, 'Q', r, c, W, N);
  EXPECT_EQ(r, N);
  EXPECT_EQ(c, W);
  EXPECT_EQ(lines[N - 1], std::string(W, 'm'));
}

TEST(CommentsEditor, InsertModeInTheMiddleOfAFullLine) {
  std::string full = Words(7) + " xy z";
  TextBox b = Box({full}, 1, 5);
  EditKey(b, 'Q');
  EXPECT_EQ(Trimmed(b.lines[1]), "z");
  EXPECT_EQ(b.row, 1);
  EXPECT_EQ(b.col, 6);
}

// Every line is full, so one more character would push the last z out of the box. The key is
// refused before anything changes.
TEST(CommentsEditor, TypingThatWouldPushTextOutOfAFullBoxIsRefused) {
  std::vector<std::string> lines(N, Words(7) + " xy z");
  TextBox b = Box(lines, 2, 3);
  TextBox before = b;
  EXPECT_EQ(EditKey(b, 'Q').sound, KeySound::ErrorTone);
  EXPECT_EQ(b.lines, before.lines);
  // With a blank to spare at the end of the last line, typing goes on.
  b.lines[N - 1] = Pad(Words(7) + " xy");
  // Each line hands its z to the next; the last takes "z " before its 72 characters and is exactly
  // full.
  EXPECT_EQ(EditKey(b, 'Q').sound, KeySound::None);
  EXPECT_EQ(b.lines[1].substr(0, 4), "aaQa");
}

TEST(CommentsEditor, EnterRules) {
  {
    TextBox b = Box({"hello world", "second"}, 1, 7);
    EXPECT_EQ(EditKey(b, KEY_ENTER).sound, KeySound::None);
    EXPECT_EQ(Shown(b), (std::vector<std::string>{"hello", "world", "second", "", "", ""}));
    EXPECT_EQ(b.row, 2);
    EXPECT_EQ(b.col, 1);
  }
  {
    TextBox b = Box({"a", "b", "c", "d", "e", ""}, 6, 1);  // on the last line
    TextBox before = b;
    EXPECT_EQ(EditKey(b, KEY_ENTER).sound, KeySound::Beep);
    EXPECT_EQ(b.lines, before.lines);
  }
  {
    // Enter would push the last line out of the box, so it is refused although the cursor is on
    // the first line.
    TextBox b = Box({"abc", "", "", "", "", "last"}, 1, 2);  // last line holds text
    TextBox before = b;
    EXPECT_EQ(EditKey(b, KEY_ENTER).sound, KeySound::Beep);
    EXPECT_EQ(b.lines, before.lines);
    EXPECT_EQ(b.row, 1);
  }
  {
    TextBox b = Box({"abc"}, 1, W + 1);  // after End on a full line: an empty new line
    b.lines[0] = std::string(W, 'f');
    EditKey(b, KEY_ENTER);
    EXPECT_EQ(b.lines[0], std::string(W, 'f'));
    EXPECT_EQ(Trimmed(b.lines[1]), "");
  }
}

// The join puts a blank between the two texts, and the cursor stays on the d it stood on.
TEST(CommentsEditor, BackspaceJoinsWithTheLineAbove) {
  TextBox b = Box({"abc", "def"}, 2, 1);
  EditKey(b, KEY_BACKSPACE);
  EXPECT_EQ(Trimmed(b.lines[0]), "abc def");
  EXPECT_EQ(Trimmed(b.lines[1]), "");
  EXPECT_EQ(b.row, 1);
  EXPECT_EQ(b.col, 5);
  EXPECT_EQ(b.lines[0][b.col - 1], 'd');
}

// There is no room to join, so the z goes; the blank before it remains but Trimmed() hides it,
// leaving 72 characters. The cursor stays on the second line.
TEST(CommentsEditor, BackspaceOnAFullLineAboveDeletesItsLastCharacter) {
  std::string full = Words(7) + " xy z";
  TextBox b = Box({full, "def"}, 2, 1);
  EditKey(b, KEY_BACKSPACE);
  EXPECT_EQ(Trimmed(b.lines[0]), full.substr(0, 72));
  EXPECT_EQ(Trimmed(b.lines[1]), " def");
  EXPECT_EQ(b.row, 2);
  EXPECT_EQ(b.col, 2);
  EXPECT_EQ(TextBoxText(b), full.substr(0, 72) + " def");
}

TEST(CommentsEditor, BackspaceWithinALineAndAtTheTop) {
  TextBox b = Box({"abcd"}, 1, 3);
  EditKey(b, KEY_BACKSPACE);
  EXPECT_EQ(Trimmed(b.lines[0]), "acd");
  EXPECT_EQ(b.col, 2);
  // At the very top there is nothing to delete, yet the text is still reflowed: double blanks and
  // empty lines close up.
  TextBox top = Box({"one  two", "", "three"}, 1, 1);
  EditKey(top, KEY_BACKSPACE);
  EXPECT_EQ(Shown(top), (std::vector<std::string>{"one two three", "", "", "", "", ""}));
  EXPECT_EQ(top.row, 1);
  EXPECT_EQ(top.col, 1);
}

TEST(CommentsEditor, CtrlQThenYClearsToTheEndOfTheLine) {
  TextBox b = Box({"0123456789abcdef", "keep"}, 1, 10);
  EditKey(b, KEY_CTRL_Q);
  EditKey(b, 'y');
  EXPECT_EQ(Trimmed(b.lines[0]), "012345678");
  EXPECT_EQ(Trimmed(b.lines[1]), "keep");
  EXPECT_EQ(b.col, 10);
  EXPECT_FALSE(b.ctrlQ);

  // Only the small y completes the command. A capital Y is typed as text and ends the wait for it.
  TextBox capital = Box({"0123456789"}, 1, 10);
  EditKey(capital, KEY_CTRL_Q);
  EditKey(capital, 'Y');
  EXPECT_EQ(Trimmed(capital.lines[0]), "012345678Y9");
  EXPECT_FALSE(capital.ctrlQ);
  EditKey(capital, 'y');  // the flag is gone: an ordinary y
  EXPECT_EQ(Trimmed(capital.lines[0]), "012345678Yy9");

  TextBox moved = Box({"0123456789"}, 1, 4);
  EditKey(moved, KEY_CTRL_Q);
  EditKey(moved, KEY_RIGHT);  // other keys keep the flag
  EditKey(moved, 'y');
  EXPECT_EQ(Trimmed(moved.lines[0]), "0123");
}

// The y is a command here and not a typed character, so the refusal for a full box does not apply.
TEST(CommentsEditor, CtrlQYWorksInAFullBox) {
  std::vector<std::string> lines(N, Words(7) + " xy z");
  TextBox b = Box(lines, 3, 11);
  EditKey(b, KEY_CTRL_Q);
  EditKey(b, 'y');
  EXPECT_EQ(Trimmed(b.lines[2]), "aaaaaaaaa");
  EXPECT_EQ(b.lines[3], lines[3]);
}

TEST(CommentsEditor, CtrlYRemovesTheLineExceptTheLast) {
  TextBox b = Box({"a", "b", "c", "d", "e", "f"}, 2, 1);
  b.col = 1;
  EditKey(b, KEY_CTRL_Y);
  EXPECT_EQ(Shown(b), (std::vector<std::string>{"a", "c", "d", "e", "f", ""}));
  // The last line keeps its text; only the cursor goes back to column 1.
  TextBox last = Box({"a", "b", "c", "d", "e", "f"}, 6, 1);
  last.col = 1;
  EditKey(last, KEY_END);
  EXPECT_EQ(last.col, 2);
  EditKey(last, KEY_CTRL_Y);
  EXPECT_EQ(Trimmed(last.lines[5]), "f");
  EXPECT_EQ(last.col, 1);
}

TEST(CommentsEditor, OverwriteMode) {
  TextBox b = Box({"abcdef", "ghi"}, 1, 2);
  EditKey(b, KEY_INSERT);
  EXPECT_FALSE(b.insert);
  Keys(b, "XY");
  EXPECT_EQ(Trimmed(b.lines[0]), "aXYdef");
  EXPECT_EQ(b.col, 4);
  // Typing in the last column moves to the start of the next line.
  b.col = W;
  EditKey(b, 'Z');
  EXPECT_EQ(b.lines[0][W - 1], 'Z');
  EXPECT_EQ(b.row, 2);
  EXPECT_EQ(b.col, 1);
  EditKey(b, 'G');
  EXPECT_EQ(Trimmed(b.lines[1]), "Ghi");
  // In the last column of the last line the cursor stays.
  b.row = N;
  b.col = W;
  EditKey(b, 'L');
  EXPECT_EQ(b.row, N);
  EXPECT_EQ(b.col, W);
  // Past the end of a full line nothing is replaced.
  b.row = 3;
  b.lines[2] = std::string(W, 'f');
  EditKey(b, KEY_END);
  EXPECT_EQ(b.col, W + 1);
  // The refused key still moves the cursor on to the start of the next line.
  EXPECT_EQ(EditKey(b, 'q').sound, KeySound::ErrorTone);
  EXPECT_EQ(b.lines[2], std::string(W, 'f'));
  EXPECT_EQ(b.row, 4);
  EXPECT_EQ(b.col, 1);
}

TEST(CommentsEditor, CursorKeys) {
  // The steps build on each other. The words start in columns 1, 7 and 13, and End goes to 18, one
  // behind the text. Down keeps the column even on a shorter line.
  TextBox b = Box({"alpha beta  gamma", "x"}, 1, 1);
  struct {
    int key;
    int row, col;
  } steps[] = {
      {KEY_LEFT, 1, 1},       {KEY_UP, 1, 1},    {KEY_CTRL_RIGHT, 1, 7}, {KEY_CTRL_RIGHT, 1, 13},
      {KEY_CTRL_LEFT, 1, 7},  {KEY_RIGHT, 1, 8}, {KEY_CTRL_LEFT, 1, 1},  {KEY_END, 1, 18},
      {KEY_CTRL_LEFT, 1, 13}, {KEY_HOME, 1, 1},  {KEY_DOWN, 2, 1},       {KEY_END, 2, 2},
      {KEY_DOWN, 3, 2},       {KEY_END, 3, 1},   {KEY_DOWN, 4, 1},       {KEY_DOWN, 5, 1},
      {KEY_DOWN, 6, 1},       {KEY_DOWN, 6, 1},
  };
  for (auto s : steps) {
    EditKey(b, s.key);
    EXPECT_EQ(b.row, s.row) << s.key;
    EXPECT_EQ(b.col, s.col) << s.key;
  }
  // The right arrow stops at column W; only End goes one further on a full line.
  b.row = 1;
  b.col = W - 1;
  EditKey(b, KEY_RIGHT);
  EditKey(b, KEY_RIGHT);
  EXPECT_EQ(b.col, W);
}

TEST(CommentsEditor, DeleteAndOtherKeys) {
  TextBox b = Box({"abcd"}, 1, 2);
  EditKey(b, KEY_DELETE);
  EXPECT_EQ(Trimmed(b.lines[0]), "acd");
  EXPECT_EQ(b.col, 2);
  // Control codes without a meaning here are refused, not inserted as text.
  EXPECT_EQ(EditKey(b, 3).sound, KeySound::ErrorTone);  // Ctrl+C
  EXPECT_EQ(EditKey(b, tui::ExtendedKeyCode(tui::scan::F5)).sound, KeySound::ErrorTone);
  EXPECT_TRUE(EditKey(b, KEY_F1).help);
  for (int key : {KEY_ESC, KEY_PGUP, KEY_PGDN}) EXPECT_TRUE(EditKey(b, key).done);
  EXPECT_EQ(Trimmed(b.lines[0]), "acd");
}

}  // namespace
