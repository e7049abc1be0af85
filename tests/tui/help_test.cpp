// Help topics on the virtual screen: loading into a window in each mode, the
// topic-0 fallback, paging with keys and mouse, and damaged libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "support/screen_test.h"
#include "tui/helpfile.h"
#include "tui/savebuf.h"
#include "tui/screen_virtual.h"
#include "tui/seams.h"
#include "tui/tui.h"

namespace {

using namespace tui;
using detail::HelpTopicRecord;
using testing_support::Lines;
namespace fs = std::filesystem;

// A frame takes two rows and the button area two more, so a 9-row window shows 9 - 4 = 5 lines of
// text.
constexpr int FLAGS = WF_CLOSEBOX | WF_CLICKRAISE | WF_CLOSE | WF_BUTTONAREA;

// A framed topic of `lines` text rows in a window of `height` x `width`.
HelpTopicRecord Topic(std::vector<std::string> lines, int height, int width, bool help = true,
                      int flags = FLAGS) {
  HelpTopicRecord t;
  t.border = 1;
  t.attr = 0x70;
  t.height = height;
  t.width = width;
  t.flags = flags;
  t.helpWindow = help;
  t.titlePos = 2;
  t.title = "Topic";
  // Rows that hold no text still count in the virtual height: 12 lines need 12 + 4 = 16 virtual
  // rows. A short text is padded to the window height, so one line in a 6-row window gives 6.
  const int extra = (flags & WF_NOFRAME ? 0 : 2) + (flags & WF_BUTTONAREA ? 2 : 0);
  t.virtualRows = std::max(height, int(lines.size()) + extra);
  t.virtualCols = width;
  // Every cell starts as a blank in the topic's attribute, so lines shorter than the window leave
  // no unset cells.
  t.cells.assign(std::size_t(t.virtualRows) * t.virtualCols, screen::MakeCell(' ', t.attr));
  // Text beyond LineLength is cut, which keeps a long line from being written past its row.
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (std::size_t c = 0; c < lines[r].size() && int(c) < t.LineLength(); ++c)
      t.At(int(r) + 1, int(c) + 1) = screen::MakeCell(std::uint8_t(lines[r][c]), t.attr);
  return t;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

class HelpTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The test's name in the path keeps tests that run at the same time from writing into each
    // other's libraries.
    dir_ = fs::temp_directory_path() /
           ("creelbox-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    context_.Path = dir_.string();
    // Clears an error left by earlier work, so a later ToolkitError check speaks for this test
    // only.
    SetToolkitError(0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces the whole file, so a test can write a second or damaged library over the first.
  void Write(const std::vector<std::uint8_t>& bytes, const std::string& name = "DBFV5.OVL") {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A library of topic 0 (one line), topic 2 (12 lines in a 9-row window:
  // five visible at a time) and topic 3 (fits).
  std::vector<std::uint8_t> Library() {
    // Topic 1 is left out on purpose: the index then has four entries, 0 to 3, with a gap that
    // must lead to topic 0.
    std::map<int, HelpTopicRecord> topics;
    topics[0] = Topic({"No help for this item."}, 7, 40);
    topics[2] = Topic(Numbered(12), 9, 30);
    topics[3] = Topic({"short"}, 6, 30);
    topics[3].top = 4;
    topics[3].left = 10;
    return detail::BuildHelpFile(topics);
  }
  // The highest stack level is the window shown last, so this is the help window just opened.
  int TopHandle() { return WindowAtLevel(StackDepth()); }

  fs::path dir_;
  HelpContext context_;
};

TEST_F(HelpTest, ShowsATopicAsAHelpWindow) {
  Write(Library());
  const int handle = ShowHelp(3, context_);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(ToolkitError(), 0);
  EXPECT_EQ(StackDepth(), 1);
  EXPECT_EQ(CurrentWindow(), handle);
  const WindowInfo w = GetWindowInfo(handle);
  EXPECT_EQ(w.top, 4);
  EXPECT_EQ(w.left, 10);
  EXPECT_EQ(w.height, 6);
  EXPECT_NE(w.flags & WF_HELP, 0);
  EXPECT_EQ(virt::RowText(4, 10, 30), "┌─────────── Topic ──────────┐") << "a blank either side";
  EXPECT_EQ(virt::RowText(5, 11, 8), "short   ");
  EXPECT_EQ(virt::AttrAt(5, 11), 0x70);
}

TEST_F(HelpTest, ATopicTheLibraryDoesNotHoldShowsTopicZero) {
  Write(Library());
  // Covers a gap in the index, numbers past its end and a negative one. Only topic 0 is 40 columns
  // wide, so the width alone proves which topic was shown.
  for (int topic : {4, 1, 40, 65535, -1}) {  // 4 is N: one past the last
    ASSERT_NE(ShowHelp(topic, context_), 0) << topic;
    EXPECT_EQ(GetWindowInfo(TopHandle()).width, 40) << topic;
    CloseTopWindow();
  }
  // Numbers below N without a topic of their own point at topic 0 as well.
  ShowHelp(1, context_);
  EXPECT_NE(virt::ScreenDump().find("No help for this item."), std::string::npos);
}

TEST_F(HelpTest, ModesDecideWhatStaysOpen) {
  Write(Library());
  // In mode 0 the text stays on the screen but no window does, so the result is 0 and there is no
  // handle to close.
  context_.Mode = 0;  // drawn and forgotten
  EXPECT_EQ(ShowHelp(3, context_), 0);
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_FALSE(WindowOpen(1));
  EXPECT_EQ(virt::RowText(5, 11, 5), "short");
  context_.Mode = 1;  // a window, but not one RunHelp pages
  const int handle = ShowHelp(3, context_);
  EXPECT_EQ(GetWindowInfo(handle).flags & WF_HELP, 0);
  RunHelp();  // returns at once: no script needed
  EXPECT_EQ(StackDepth(), 1);
  context_.Mode = 2;  // a topic without the help-window bit is an ordinary window
  // The last argument of Topic clears the help-window bit; mode 2 then leaves WF_HELP off,
  // although the same mode sets it for topics that carry the bit.
  std::map<int, HelpTopicRecord> plain{{0, Topic({"panel"}, 5, 20, false)}};
  Write(detail::BuildHelpFile(plain));
  EXPECT_EQ(GetWindowInfo(ShowHelp(0, context_)).flags & WF_HELP, 0);
}

TEST_F(HelpTest, LoadHelpDefinesWithoutShowing) {
  Write(Library());
  // The topic is read into an open window that is not on the stack; nothing reaches the screen
  // until a caller shows it.
  const int handle = LoadHelp(2, context_);
  ASSERT_NE(handle, 0);
  EXPECT_TRUE(WindowOpen(handle));
  EXPECT_FALSE(WindowShown(handle));
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(virt::ScreenDump().find("line"), std::string::npos);
}

TEST_F(HelpTest, AMissingLibraryLeaves53AndShowsNothing) {
  // Error 53 stands for a file that cannot be found, 63 for one that is found but damaged; the
  // tests further down rely on this difference.
  context_.FileName = "NOSUCH.OVL";
  EXPECT_EQ(ShowHelp(40, context_), 0);
  EXPECT_EQ(ToolkitError(), 53);
  EXPECT_EQ(StackDepth(), 0);
  RunHelp();  // nothing on top: returns without reading input
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(HelpTest, OneFilePerTopic) {
  // In this mode each topic is a file named after its number, holding one encoded topic without an
  // index. A missing number gives error 53 instead of falling back to topic 0.
  context_.OneFilePerTopic = 1;
  Write(detail::EncodeHelpTopic(Topic({"from its own file"}, 5, 30)), "12.TPC");
  ASSERT_NE(ShowHelp(12, context_), 0);
  EXPECT_NE(virt::ScreenDump().find("from its own file"), std::string::npos);
  EXPECT_EQ(ShowHelp(13, context_), 0);
  EXPECT_EQ(ToolkitError(), 53);
}

TEST_F(HelpTest, AFittingTopicCentresOkWithoutHint) {
  Write(Library());
  ShowHelp(3, context_);  // rows 4-9, columns 10-39: the button area is rows 7 and 8
  // With no script, RunHelp waits: the button area can be read meanwhile.
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  SetModal(false);  // left set by the interrupted RunHelp
  // The line character takes several bytes in UTF-8, so the rule is built by appending strings,
  // not from a repeated char.
  std::string rule;
  for (int i = 0; i < 28; ++i) rule += "─";
  EXPECT_EQ(virt::RowText(7, 11, 28), rule);
  // "< Ok >" is 6 cells wide, which leaves 11 blanks on each side of the 28.
  EXPECT_EQ(virt::RowText(8, 11, 28), "           < Ok >           ");
  virt::Key(virt::ENTER);
  RunHelp();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_FALSE(Modal());
}

TEST_F(HelpTest, PagingWithTheHint) {
  Write(Library());
  ShowHelp(2, context_);  // 9 x 30 centred: client 7 rows, 5 of text; 12 lines
  const int handle = TopHandle();
  const WindowInfo w0 = GetWindowInfo(handle);
  ASSERT_EQ(w0.virtualRows, 16);
  const int hintRow = w0.top + w0.height - 2;
  auto hint = [&] { return virt::RowText(hintRow, w0.left + 1, w0.width - 2); };
  auto scrollRow = [&] { return GetWindowInfo(handle).scrollRow; };

  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(hint(), " < Ok >             ↓, PgDn ");
  virt::ExtKey(virt::PGDN);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 1 + 5);  // one window less the frame and button rows
  EXPECT_EQ(hint(), " < Ok >    ↑, ↓, PgUp, PgDn ");
  virt::ExtKey(virt::PGDN);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 16 - 9 + 1);  // stops at virtual rows - height + 1
  EXPECT_EQ(hint(), " < Ok >             ↑, PgUp ");
  EXPECT_NE(virt::ScreenDump().find("line 12"), std::string::npos);
  virt::ExtKey(virt::DOWN);
  virt::ExtKey(virt::CTRL_HOME);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 1);
  virt::ExtKey(virt::CTRL_END);
  virt::ExtKey(virt::UP);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 7);
  virt::ExtKey(virt::PGUP);
  virt::ExtKey(virt::PGUP);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 1);
  // The mouse wheel: three lines a notch, within the same edges.
  virt::Wheel(false);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 4);
  virt::Wheel(false);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 7);
  virt::Wheel(false);  // stops at the last row, 8
  virt::Wheel(true);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 5);
  virt::Wheel(true);
  virt::Wheel(true);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(scrollRow(), 1);
  virt::Key(virt::ESC);
  RunHelp();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(virt::ScreenDump().find("line"), std::string::npos);  // the screen is restored
}

TEST_F(HelpTest, ClickOnOkCloses) {
  Write(Library());
  // RunHelp puts its Ok button into this same table. The caller's zone must be out of reach while
  // help runs and be back afterwards, which the two hit tests at the end check.
  detail::SetZone(detail::Zones::UserA, 0, 20, 1, 20,
                  5);  // a caller's list zone, e.g. a file picker
  ShowHelp(2, context_);
  const WindowInfo w = GetWindowInfo(TopHandle());
  const int row = w.top + w.height - 2, col = w.left + 2;  // "< Ok >" left in the button row
  virt::Click(row - 1, col);                               // the rule is not the button
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  EXPECT_EQ(StackDepth(), 1);
  // Three cells right of the opening bracket is still inside the 6-cell button.
  virt::Click(row, col + 3);
  RunHelp();
  EXPECT_EQ(StackDepth(), 0);
  int dRow = 0, dCol = 0;
  EXPECT_EQ(detail::HitTest(detail::Zones::UserA, row, col + 3, dRow, dCol), -1);
  EXPECT_EQ(detail::HitTest(detail::Zones::UserA, 20, 3, dRow, dCol), 0);  // given back
}

TEST_F(HelpTest, EndingKeysAndTheCloseBox) {
  Write(Library());
  // The plus sign turns each lambda into a plain function pointer; without it the three would have
  // different types and could not share one list.
  for (auto end : {+[] { virt::Key(virt::ENTER); }, +[] { virt::ExtKey(virt::F1); },
                   +[] { virt::Key(virt::ESC); }}) {
    ShowHelp(2, context_);
    end();
    RunHelp();
    EXPECT_EQ(StackDepth(), 0);
  }
  ShowHelp(2, context_);
  const WindowInfo w = GetWindowInfo(TopHandle());
  // The top left corner is the close box, so this click ends RunHelp like a key does.
  virt::Click(w.top, w.left);
  RunHelp();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_FALSE(Modal());
}

TEST_F(HelpTest, ModalStateIsRestored) {
  Write(Library());
  // RunHelp sets the modal state itself. It must put back what it found, not simply clear it, or a
  // dialog that opened help would lose its modality.
  SetModal(true);
  ShowHelp(2, context_);
  virt::Key(virt::ESC);
  RunHelp();
  EXPECT_TRUE(Modal());
}

// ---- damaged libraries ----

TEST_F(HelpTest, EveryTruncationIsRefusedSafely) {
  const std::vector<std::uint8_t> good = Library();
  // Cuts the library at each length from 0, an empty file, to one byte short. A topic must either
  // show without an error or be refused with 63.
  for (std::size_t n = 0; n < good.size(); ++n) {
    Write(std::vector<std::uint8_t>(good.begin(), good.begin() + n));
    for (int topic : {0, 2, 3}) {
      const int handle = ShowHelp(topic, context_);
      if (handle) {
        // Only a topic whose record lies wholly before the cut may show.
        CloseWindow(handle);
        EXPECT_EQ(ToolkitError(), 0);
      } else {
        EXPECT_EQ(ToolkitError(), 63) << "cut at " << n << ", topic " << topic;
      }
    }
  }
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(HelpTest, DamagedRecordsAreRefused) {
  const std::vector<std::uint8_t> good = Library();
  std::size_t offset = 0;
  // Finds where topic 2's record starts, since most cases below damage bytes at fixed distances
  // from it.
  ASSERT_TRUE(detail::FindHelpTopic(good, 2, offset));
  // Stores the low byte first. The count of topics is at byte 80 and 4-byte positions follow from
  // 82, so topic 2's entry is at 82 + 2 * 4 = 90 and is written as two halves: 0xFFFF and then
  // 0x7FFF give 0x7FFFFFFF.
  auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    // Most cases ask for the topic whose record was damaged. The index case asks for 40000
    // instead, which is below the claimed 65535 entries but beyond the end of the file.
    int topic = 2;
  } cases[] = {
      {"no topics", [&](auto& b) { put16(b, 80, 0); }},
      {"position 0", [&](auto& b) { put16(b, 82 + 8, 0), put16(b, 82 + 10, 0); }},
      {"position past the end",
       [&](auto& b) { put16(b, 82 + 8, 0xFFFF), put16(b, 82 + 10, 0x7FFF); }},
      {"index longer than the file", [&](auto& b) { put16(b, 80, 0xFFFF); }, 40000},
      {"attribute stream past the end", [&](auto& b) { put16(b, offset + 12, 0xFFF0); }},
      {"character stream past the end", [&](auto& b) { put16(b, offset + 14, 0xFFF0); }},
      {"title past the end", [&](auto& b) { b.resize(offset + 21), b[offset + 19] = 200; }},
      {"no virtual rows", [&](auto& b) { b[offset + 10] = 0; }},
      {"too narrow for a frame", [&](auto& b) { b[offset + 11] = 2; }},
      {"fewer cells than the streams give",  // runs pass the end of the virtual screen
       [&](auto& b) { b[offset + 10] = 2; }},
      {"more cells than the streams give", [&](auto& b) { b[offset + 10] = 200; }},
      {"a run longer than the screen",
       [&](auto& b) {
         // The first stream starts after the header and the title, whose length is in byte 19. A
         // marker, an attribute and a count of 65535 make a run far larger than the topic.
         const std::size_t at = offset + detail::HELP_HEADER + b[offset + 19];
         b[at] = detail::ATTR_MARKER, b[at + 1] = 0x70, put16(b, at + 2, 0xFFFF);
       }},
  };
  for (const auto& c : cases) {
    // Each case starts from an intact copy, so damage does not add up.
    std::vector<std::uint8_t> bad = good;
    c.damage(bad);
    Write(bad);
    EXPECT_EQ(ShowHelp(c.topic, context_), 0) << c.name;
    EXPECT_EQ(ToolkitError(), 63) << c.name;
    EXPECT_EQ(StackDepth(), 0) << c.name;
  }
}

// ---- the shipped library ----

TEST_F(HelpTest, ShippedGeneralHelpPages) {
  context_.Path = CREELBOX_RESOURCE_DIR;
  ASSERT_NE(ShowHelp(40, context_), 0);
  const WindowInfo w = GetWindowInfo(TopHandle());
  EXPECT_GT(w.virtualRows, w.height);
  EXPECT_NE(virt::ScreenDump().find("Welcome to Creelbox"), std::string::npos);
  virt::ExtKey(virt::PGDN);
  virt::ExtKey(virt::PGDN);
  EXPECT_THROW(RunHelp(), screen::ScriptExhausted);
  // Two pages of height - 4 rows each, counted from scroll row 1; the earlier check that the text
  // is taller than the window makes paging possible at all.
  EXPECT_EQ(GetWindowInfo(TopHandle()).scrollRow, 1 + 2 * (w.height - 4));
  virt::Key(virt::ESC);
  RunHelp();
  EXPECT_EQ(StackDepth(), 0);
}

// The general help's "Where to find things" follows the menu bar as it is
// built: every menu's Alt key and title and every item of it (by the item's
// text in resources/dbfv1/menus.txt), and F12.
TEST(ShippedHelp, WhereToFindThingsNamesEveryMenuItemAndItsAltKey) {
  auto lines = [](const std::string& file) {
    std::ifstream in(std::string(CREELBOX_SOURCE_DIR) + "/" + file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // The section's picture text as one line of single blanks.
  std::string section;
  bool inside = false;
  for (const std::string& line : lines("resources/help/general.hlp")) {
    if (line.rfind("| Where to find things", 0) == 0) inside = true;
    if (line.rfind("| This help", 0) == 0) inside = false;
    if (inside && !line.empty() && line[0] == '|') section += " " + line.substr(1);
  }
  std::string collapsed;
  for (char c : section)
    if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
  ASSERT_FALSE(collapsed.empty()) << "no \"Where to find things\" in general.hlp";
  EXPECT_NE(collapsed.find("F12"), std::string::npos);

  const std::regex menu(R"re(^\s*menu \d+ "([^"]+)" hot (\w))re");
  const std::regex item(R"re(^\s*\d+\s+(item|checked)\s+"\s*([^"]*?)(\.\.\.)?\s*")re");
  int menus = 0, items = 0;
  for (const std::string& line : lines("resources/dbfv1/menus.txt")) {
    if (line.rfind("popup", 0) == 0) break;  // the bar's menus end here
    std::smatch m;
    if (std::regex_search(line, m, menu)) {
      ++menus;
      const std::string alt = "Alt+" + m[2].str() + " " + m[1].str();
      EXPECT_NE(collapsed.find(alt), std::string::npos) << alt << " is not in the general help";
    } else if (std::regex_search(line, m, item)) {
      ++items;
      EXPECT_NE(collapsed.find(m[2].str()), std::string::npos)
          << "the menu item \"" << m[2].str()
          << "\" is not in the general help's Where to find things (resources/help/general.hlp)";
    }
  }
  EXPECT_EQ(menus, 8);
  EXPECT_GT(items, 30);
}

}  // namespace
