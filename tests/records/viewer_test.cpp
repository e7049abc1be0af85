// The document viewer over small documents written for each case.
#include "records/viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "app/tempdir.h"
#include "support/screen_test.h"
#include "tui/screen.h"

namespace virt = tui::virt;
using testing_support::ScreenTest;
using testing_support::TempDir;
using testing_support::WriteText;

namespace {

// "Line 1" .. "Line n", each ended by CR LF.
std::string Numbered(int n, const char* eol = "\r\n") {
  std::string text;
  // With n = 0 the text is empty, which is how the table below gets its empty document.
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + eol;
  return text;
}

// What the text rows 2..24 show, from column 2, trailing blanks removed.
std::vector<std::string> ShownRows() {
  std::vector<std::string> rows;
  for (int r = 2; r <= 24; ++r) {
    // Reads the 78 columns inside the frame. Trailing blanks go, so that a row compares equal to
    // the bare text of its line.
    std::string t = virt::RowText(r, 2, 78);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    rows.push_back(t);
  }
  return rows;
}

// Line numbers first..last of Numbered(), then empty rows up to 23.
std::vector<std::string> Expect(int first, int last) {
  std::vector<std::string> rows;
  // Stops at 23 rows however large last is. When last is below first, as in 1 to 0 for the empty
  // document, no line is added and all 23 rows are empty.
  for (int i = first; i <= last && int(rows.size()) < 23; ++i)
    rows.push_back("Line " + std::to_string(i));
  while (rows.size() < 23) rows.emplace_back();
  return rows;
}

// One key pressed a number of times; the default of 1 lets a case name just the key. Wheel turns
// go in the same way, through their own scan codes.
struct Key {
  std::uint8_t scan;
  int times = 1;
};

class Viewer : public ScreenTest {
 protected:
  // Shows `text` after the keys, and stops at the next wait for a key.
  void ShowAfter(const std::string& text, std::vector<Key> keys) {
    WriteText("DOC.OVL", text);
    for (Key k : keys)
      for (int i = 0; i < k.times; ++i) virt::ExtKey(k.scan);
    // The viewer must still be open when the script ends, so that its screen can be read. Keys
    // that close it, such as Esc, do not belong in these lists.
    EXPECT_THROW(records::ViewDocumentFile("DOC.OVL", "DOC.OVL"), tui::screen::ScriptExhausted);
  }
  TempDir dir;
};

}  // namespace

// The page has 23 rows. PgDn moves 22 lines and End puts the last line on the 22nd row with a
// blank one below, so 30 lines give top 9. A second PgDn, from 23, would pass that and comes back
// to 9. Down and the wheel stop once the last line is on the bottom row, top 8 for 30 lines, so
// they do nothing when all lines fit.
TEST_F(Viewer, KeysMoveThePageAsTheTableSays) {
  struct Case {
    const char* what;
    int lines;
    std::vector<Key> keys;
    int first, last;  // the lines shown from the top row on
  } cases[] = {
      {"22 lines, Down", 22, {{virt::DOWN}}, 1, 22},
      {"22 lines, End", 22, {{virt::END}}, 1, 22},
      {"23 lines, Down does nothing", 23, {{virt::DOWN}}, 1, 23},
      {"23 lines, End", 23, {{virt::END}}, 2, 23},
      {"24 lines, Down", 24, {{virt::DOWN}}, 2, 24},
      {"24 lines, Down twice", 24, {{virt::DOWN, 2}}, 2, 24},
      {"24 lines, End", 24, {{virt::END}}, 3, 24},
      {"30 lines, PgDn", 30, {{virt::PGDN}}, 23, 30},
      {"30 lines, PgDn PgUp", 30, {{virt::PGDN}, {virt::PGUP}}, 1, 23},
      {"30 lines, Up at the top", 30, {{virt::UP}}, 1, 23},
      {"30 lines, End Up", 30, {{virt::END}, {virt::UP}}, 8, 30},
      {"30 lines, PgDn twice", 30, {{virt::PGDN, 2}}, 9, 30},
      {"50 lines, PgDn Home", 50, {{virt::PGDN}, {virt::HOME}}, 1, 23},
      {"10 lines, PgDn stays at the top", 10, {{virt::PGDN}}, 1, 10},
      {"empty document, PgDn End", 0, {{virt::PGDN}, {virt::END}}, 1, 0},
      {"30 lines, wheel down", 30, {{virt::WHEEL_DOWN}}, 4, 26},
      {"30 lines, wheel down to the end", 30, {{virt::WHEEL_DOWN, 4}}, 8, 30},
      {"30 lines, End wheel up", 30, {{virt::END}, {virt::WHEEL_UP}}, 6, 28},
      {"30 lines, wheel up at the top", 30, {{virt::WHEEL_UP}}, 1, 23},
      {"22 lines, wheel down does nothing", 22, {{virt::WHEEL_DOWN}}, 1, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh screen, so rows left by the document before cannot pass for its own.
    ScreenTest::SetUp();
    ShowAfter(Numbered(c.lines), c.keys);
    EXPECT_EQ(ShownRows(), Expect(c.first, c.last)) << virt::ScreenDump();
  }
}

// The glyph for the second form feed is the code page 437 picture of byte 12. Scrolling sideways
// drops columns from the left: two Rights turn "abcdef" into "cdef", and five on "abc" leave an
// empty row. Left stops at column 1 even when pressed more often than Right was.
TEST_F(Viewer, RowsShowWhatTheLinesHold) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Key> keys;
    std::string row2;  // screen row 2 from column 2, as UTF-8, trailing blanks removed
  } cases[] = {
      {"a form feed shows as a blank, a second as its glyph", "a\fb\fc\r\n", {}, "a b\u2640c"},
      {"scrolled right by two", "abcdef\r\n", {{virt::RIGHT, 2}}, "cdef"},
      {"scrolled right past the end", "abc\r\n", {{virt::RIGHT, 5}}, ""},
      {"Left goes back, not below 1", "abcdef\r\n", {{virt::RIGHT}, {virt::LEFT, 3}}, "abcdef"},
      {"Home goes back to column 1", "abcdef\r\n", {{virt::RIGHT, 3}, {virt::HOME}}, "abcdef"},
      {"a line is cut at 78 columns", std::string(80, 'x') + "yz\r\n", {}, std::string(78, 'x')},
      {"lines ended by LF alone", "one\ntwo\n", {{virt::DOWN}}, "one"},
      {"a document of a few bytes", "Hi", {}, "Hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenTest::SetUp();
    ShowAfter(c.text, c.keys);
    std::string row = virt::RowText(2, 2, 78);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, c.row2);
    // Checked in every case, so the text colour holds even where the row has been scrolled empty.
    EXPECT_EQ(virt::AttrAt(2, 2), 0x13);
  }
}

TEST_F(Viewer, StatusOnTheTopBorderNamesTheTopLine) {
  struct Case {
    int lines;
    std::vector<Key> keys;
    std::string status;
  } cases[] = {
      {30, {}, "Line: 1    Quit: ESC"},
      {40, {{virt::DOWN, 11}}, "Line: 12   Quit: ESC"},
      {1300, {{virt::PGDN, 56}, {virt::DOWN, 1}}, "Line: 1234 Quit: ESC"},
  };
  for (const Case& c : cases) {
    ScreenTest::SetUp();
    ShowAfter(Numbered(c.lines), c.keys);
    EXPECT_EQ(virt::RowText(1, 15, 22), "[ " + c.status);
    EXPECT_EQ(virt::AttrAt(1, 15), 0x13);
    // Column 15 holds the bracket and column 17 the first letter of the status, each with its own
    // attribute.
    EXPECT_EQ(virt::AttrAt(1, 17), 0x1E);
  }
  // The bytes 0x18 and 0x19 are the up and down arrows of code page 437.
  EXPECT_EQ(records::DocumentStatusText(5),
            "Line: 5    Quit: ESC  Move: \x18 \x19  PGUP PGDN HOME END");
}

TEST_F(Viewer, ADocumentTooLongIsCutWithANoteAtTheEnd) {
  ShowAfter(Numbered(records::MAX_DOCUMENT_LINES + 500), {{virt::END}});
  std::vector<std::string> rows = ShownRows();
  EXPECT_EQ(rows[0], "Line 9978");
  EXPECT_EQ(rows[20], "Line 9998");
  EXPECT_EQ(rows[21], records::DOCUMENT_CUT_NOTE);
  EXPECT_EQ(rows[22], "");
  EXPECT_EQ(virt::RowText(1, 17, 10), "Line: 9978");

  // Exactly as many lines as the viewer holds: all of them are shown.
  ScreenTest::SetUp();
  ShowAfter(Numbered(records::MAX_DOCUMENT_LINES), {{virt::END}});
  // With nothing cut, the row that held the note before now holds the last line itself.
  EXPECT_EQ(ShownRows()[21], "Line 9999");
}

TEST_F(Viewer, EscClosesTheViewerAndShowsTheMouseAgain) {
  WriteText("DOC.OVL", Numbered(3));
  // Fills the screen with a pattern, so that the check on row 10 proves the viewer put back what
  // it had covered.
  tui::FillScreen(1, 1, 25, 80, 0x07, 'x');
  virt::Key(virt::ESC);
  // Called directly and not through ShowAfter, because here the viewer has to return and not run
  // out of keys.
  records::ViewDocumentFile("DOC.OVL", "DOC.OVL");
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::RowText(10, 1, 5), "xxxxx");
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST_F(Viewer, AFileThatCannotBeShownGivesAMessageAndNoViewer) {
  // Opening a pipe for reading normally blocks until something opens it for writing, so a viewer
  // that did so would hang the test here.
  ASSERT_EQ(mkfifo("PIPE.OVL", 0600), 0);  // must not wait for a writer
  ASSERT_EQ(mkdir("DIR.OVL", 0700), 0);
  struct Case {
    const char* path;
    const char* says;
  } cases[] = {
      {"NOWHERE.OVL", "cannot find its file NOWHERE.OVL. It looked in:"},
      {"PIPE.OVL", "cannot read its file PIPE.OVL: it is not an ordinary file"},
      {"DIR.OVL", "cannot read its file DIR.OVL: it is not an ordinary file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScreenTest::SetUp();
    EXPECT_THROW(records::ViewDocumentFile(c.path, c.path), tui::screen::ScriptExhausted);
    EXPECT_NE(virt::ScreenDump().find(c.says), std::string::npos) << virt::ScreenDump();
    EXPECT_EQ(tui::StackDepth(), 1);  // the message only
    EXPECT_EQ(virt::Bells(), 1);
  }
}

TEST_F(Viewer, AnEmptySlotSaysSo) {
  app::AppState state;
  // The one key answers the message about the empty slot. Pending at 0 shows that something did
  // wait for it, and the call returns with no window left open.
  virt::Key(virt::ESC);
  records::DocumentViewer(state, 2);
  EXPECT_EQ(virt::Pending(), 0u);
  EXPECT_EQ(tui::StackDepth(), 0);
}

// The index is the same however the file's bytes arrive.
TEST(DocumentIndex, PiecesOfAnySizeGiveTheSameLines) {
  // Mixes the line ends CR LF, LF and CR, with empty lines between them and a last line that has
  // no end. In pieces of one byte each CR LF pair is split across two calls and must still count
  // as one end.
  const std::string text = "one\r\ntwo\n\r\nthree\rfour\r\n\r\n\fend";
  auto index = [&](std::size_t piece) {
    records::LineIndex ix;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size(); at += piece)
      records::IndexBytes(ix, bytes + at, std::min(piece, text.size() - at));
    // Needed after the last piece: "\fend" has no line end to close it.
    records::FinishIndex(ix);
    std::vector<std::string> lines;
    for (const auto& l : ix.Lines)
      lines.push_back(text.substr(std::size_t(l.Start), std::size_t(l.Length)));
    return lines;
  };
  const std::vector<std::string> want = {"one", "two", "", "three", "four", "", "\fend"};
  // The text is shorter than 100 bytes, so the last size hands it over in a single piece.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 100u}) EXPECT_EQ(index(piece), want) << piece;
}
