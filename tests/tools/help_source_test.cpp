// The help source compiler: sources to library bytes and back, the geometry it
// gives each window, the mistakes it reports, and the help shipped with the
// program (every menu entry has a topic).
#include "help_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tui/helpfile.h"
#include "tui/savebuf.h"
#include "tui/tui.h"

namespace {

using rescomp::HelpTopics;
using tui::detail::HelpTopicRecord;
using tui::screen::CellAttr;
using tui::screen::CellChar;

HelpTopics Compile(std::string_view text, std::vector<std::string>* errors = nullptr) {
  HelpTopics topics;
  std::vector<std::string> errs;
  rescomp::CompileHelpSource("test.hlp", text, topics, errs);
  if (errors)
    *errors = errs;
  else
    EXPECT_TRUE(errs.empty()) << errs.front();
  return topics;
}

std::string Row(const HelpTopicRecord& t, int row) {
  std::string s;
  for (int c = 1; c <= t.LineLength(); ++c)
    s += char(CellChar(t.cells[(row - 1) * t.LineLength() + c - 1]));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* kSample =
    "# defaults for the file\n"
    "colour black on lightgrey\n"
    "ink k red on lightgrey\n"
    "frame 1 shadow 2 effect 3\n"
    "flags closebox close buttons\n"
    "help yes\n"
    "\n"
    "topic 0\n"
    "title \"Help\"\n"
    "size auto 40\n"
    "picture\n"
    "|No help here. # not a comment\n"
    "end\n"
    "\n"
    "topic 7\n"
    "title \"Keys ↑↓\" top-left\n"
    "at 3 4\n"
    "size 6 20\n"
    "colour 0x1E\n"
    "ink w white on blue blink\n"
    "picture\n"
    "|Press F1\n"
    ":      kk\n"
    "|▀▄█░ ww\n"
    ":     ww\n"
    "|three\n"
    "end\n";

TEST(HelpSource, HeaderSettingsAndDefaults) {
  HelpTopics topics = Compile(kSample);
  ASSERT_EQ(topics.size(), 2u);
  const HelpTopicRecord& t = topics.at(7);
  EXPECT_EQ(t.title, "Keys \x18\x19");
  EXPECT_EQ(t.titlePos, 1);
  EXPECT_EQ(t.top, 3);
  EXPECT_EQ(t.left, 4);
  EXPECT_EQ(t.attr, 0x1E);  // the topic's own colour over the file's
  EXPECT_EQ(t.border, 1);
  EXPECT_EQ(t.shadow, 2);
  EXPECT_EQ(t.effect, 3);
  EXPECT_EQ(t.flags, tui::WF_CLOSEBOX | tui::WF_CLOSE | tui::WF_BUTTONAREA);
  EXPECT_TRUE(t.helpWindow);
  EXPECT_EQ(topics.at(0).titlePos, 2);  // top-centre unless told
}

TEST(HelpSource, GeometryFollowsThePicture) {
  HelpTopics topics = Compile(kSample);
  // Three rows do not fit a 6-row window with frame and buttons: the virtual
  // screen grows to rows + 4 so that scrolling ends on the last row.
  const HelpTopicRecord& t = topics.at(7);
  EXPECT_EQ(t.height, 6);
  EXPECT_EQ(t.width, 20);
  EXPECT_EQ(t.virtualRows, 3 + 4);
  EXPECT_EQ(t.virtualCols, 20);
  EXPECT_EQ(t.LineLength(), 18);
  EXPECT_EQ(t.cells.size(), std::size_t(7 * 20));
  // "size auto": as tall as the picture needs; it fits, so no paging.
  const HelpTopicRecord& zero = topics.at(0);
  EXPECT_EQ(zero.height, 1 + 4);
  EXPECT_EQ(zero.virtualRows, zero.height);
  EXPECT_EQ(zero.virtualCols, 40);
  EXPECT_EQ(Row(zero, 1), "No help here. # not a comment");
}

TEST(HelpSource, ScrollBarsOnlyWhereTheWindowScrolls) {
  HelpTopics topics = Compile(
      "flags close buttons scrollbars\n"
      "topic 0\nsize 6 20\npicture\n|fits\nend\n"
      "topic 1\nsize 6 20\npicture\n|1\n|2\n|3\nend\n"
      "topic 2\nsize 6 10\npicture\n|wider than the window\nend\n");
  EXPECT_EQ(topics.at(0).flags, tui::WF_CLOSE | tui::WF_BUTTONAREA);
  EXPECT_EQ(topics.at(1).flags, tui::WF_CLOSE | tui::WF_BUTTONAREA | tui::WF_VSCROLL);
  EXPECT_EQ(topics.at(2).flags, tui::WF_CLOSE | tui::WF_BUTTONAREA | tui::WF_HSCROLL);
}

// Numbers read as in the other sources: decimal, or hex after 0x; a leading
// zero does not make a number octal, and signs are not numbers.
TEST(HelpSource, NumbersAreDecimalOrHex) {
  HelpTopics topics = Compile("topic 010\nat 09 0x0A\nsize 5 20\ncolour 0x1E\n");
  ASSERT_EQ(topics.count(10), 1u);
  EXPECT_EQ(topics.at(10).top, 9);
  EXPECT_EQ(topics.at(10).left, 10);
  EXPECT_EQ(topics.at(10).attr, 0x1E);
  for (const char* source : {"topic -0\nsize 5 20\n", "topic +3\nsize 5 20\n"}) {
    std::vector<std::string> errors;
    Compile(source, &errors);
    EXPECT_FALSE(errors.empty()) << source;
  }
}

TEST(HelpSource, PictureTextAndInks) {
  const HelpTopicRecord t = Compile(kSample).at(7);
  EXPECT_EQ(Row(t, 1), "Press F1");
  EXPECT_EQ(Row(t, 2), "\xDF\xDC\xDB\xB0 ww");
  EXPECT_EQ(Row(t, 3), "three");
  const int line = t.LineLength();
  auto attrAt = [&](int r, int c) { return CellAttr(t.cells[(r - 1) * line + c - 1]); };
  EXPECT_EQ(attrAt(1, 1), 0x1E);  // blank ink: the text attribute
  EXPECT_EQ(attrAt(1, 7), 0x74);  // k
  EXPECT_EQ(attrAt(1, 8), 0x74);
  EXPECT_EQ(attrAt(2, 6), 0x9F);   // w: white on blue, blinking
  EXPECT_EQ(attrAt(3, 18), 0x1E);  // padding
  EXPECT_EQ(CellChar(t.cells.back()), ' ');
}

TEST(HelpSource, LibraryRoundTrip) {
  HelpTopics topics = Compile(kSample);
  std::vector<std::uint8_t> file;
  std::vector<std::string> errors;
  ASSERT_TRUE(rescomp::BuildHelpLibrary(topics, file, errors));
  // Index: 80 bytes, N = 8 (topics 0..7), then 8 positions.
  ASSERT_GE(file.size(), 82u + 32u);
  EXPECT_EQ(file[80] | (file[81] << 8), 8);
  for (int n : {0, 3, 7, 8, 500}) {
    std::size_t offset = 0;
    ASSERT_TRUE(tui::detail::FindHelpTopic(file, n, offset)) << n;
    HelpTopicRecord back;
    ASSERT_TRUE(tui::detail::DecodeHelpTopic(file, offset, back)) << n;
    const HelpTopicRecord& want = topics.at(n == 7 ? 7 : 0);  // missing numbers show topic 0
    EXPECT_EQ(back.cells, want.cells) << n;
    EXPECT_EQ(back.title, want.title);
    EXPECT_EQ(back.titlePos, want.titlePos);
    EXPECT_EQ(back.attr, want.attr);
    EXPECT_EQ(back.flags, want.flags);
    EXPECT_EQ(back.helpWindow, want.helpWindow);
    EXPECT_EQ(std::vector<int>({back.border, back.shadow, back.effect, back.top, back.left,
                                back.height, back.width, back.virtualRows, back.virtualCols}),
              std::vector<int>({want.border, want.shadow, want.effect, want.top, want.left,
                                want.height, want.width, want.virtualRows, want.virtualCols}));
  }
  // The stored streams are the save buffer's coding of the cells, byte for byte.
  std::size_t offset = 0;
  ASSERT_TRUE(tui::detail::FindHelpTopic(file, 7, offset));
  const HelpTopicRecord& t = topics.at(7);
  const auto area = tui::detail::CompressCells(t.cells.data(), t.cells.size());
  const std::size_t streams = offset + tui::detail::HELP_HEADER + t.title.size();
  EXPECT_EQ(file[offset + 12] | (file[offset + 13] << 8), int(area.attrLen));
  EXPECT_EQ(file[offset + 14] | (file[offset + 15] << 8), int(area.charLen));
  EXPECT_EQ(
      std::vector<std::uint8_t>(file.begin() + streams, file.begin() + streams + area.bytes.size()),
      area.bytes);
  // Header word: border 1, shadow 2 << 4, effect 3 << 6, help bit 14.
  EXPECT_EQ(file[offset] | (file[offset + 1] << 8), 1 | (2 << 4) | (3 << 6) | 0x4000);
}

TEST(HelpSource, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* source;
    const char* error;  // a part of the message
  } cases[] = {
      {"topic 1\npicture\n|x\nend\n", "test.hlp:1: topic 1 has no size"},
      {"topic 1\nsize 5 20\nsize 5\n", "test.hlp:3: size HEIGHT WIDTH"},
      {"topic 1\nsize 5 20\ncolour pink on blue\n", "test.hlp:3: a colour is"},
      {"topic 1\nsize 5 20\ncolour white on yellow\n", "test.hlp:3: a colour is"},
      {"topic 1\nsize 5 20\nframe 16\n", "test.hlp:3: frame 0-15"},
      {"topic 1\nsize 5 20\nflags sideways\n", "unknown window flag \"sideways\""},
      {"topic 1\nsize 5 20\ntitle \"this title is longer than twenty\"\n", "at most 20"},
      {"topic 1\nsize 5 20\npicture\n|ab\n:zz\nend\n", "test.hlp:5: ink 'z' is not defined"},
      {"topic 1\nsize 5 20\npicture\n|ab\nstray\nend\n", "test.hlp:5: picture rows start"},
      {"topic 1\nsize 5 20\npicture\n|日本\nend\n", "test.hlp:4: a character of this row"},
      {"topic 1\nsize 5 20\npicture\n|ab\n", "has no \"end\""},
      {"topic 1\nsize 5 20\ntopic 1\nsize 5 20\n", "topic 1 is defined twice"},
      {"size 5 20\npicture\n", "a picture belongs to a topic"},
      {"topic 1\nsize 25 80\npicture\n|full\nend\n", ""},  // fits: no error
      {"topic 70000\n", "topic N: a number 0-65534"},
      {"topic 1\nwobble 3\n", "unknown setting \"wobble\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    Compile(c.source, &errors);
    if (*c.error == 0) {
      EXPECT_TRUE(errors.empty()) << c.source;
      continue;
    }
    ASSERT_FALSE(errors.empty()) << c.source;
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
  // A picture larger than a window's 16384 bytes.
  std::string big = "topic 1\nsize 25 80\npicture\n";
  for (int i = 0; i < 120; ++i) big += "|row\n";
  big += "end\n";
  std::vector<std::string> errors;
  Compile(big, &errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("larger than a window can hold"), std::string::npos);
  // A library without topic 0.
  std::vector<std::uint8_t> file;
  errors.clear();
  EXPECT_FALSE(rescomp::BuildHelpLibrary(Compile("topic 3\nsize 5 20\n"), file, errors));
}

// ---- the help shipped with the program ----

HelpTopics ShippedTopics() {
  HelpTopics topics;
  std::vector<std::string> errors;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(CREELBOX_SOURCE_DIR) + "/resources/help")) {
    if (entry.path().extension() != ".hlp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    rescomp::CompileHelpSource(entry.path().filename().string(), text.str(), topics, errors);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  return topics;
}

TEST(ShippedHelp, HoldsTheTopicsTheProgramOpens) {
  const HelpTopics topics = ShippedTopics();
  for (int n : {0, 40, 43, 46}) EXPECT_TRUE(topics.count(n)) << n;
  // 40 is long enough to page; 46 fills the screen; 43 is not paged, so the
  // opening screens go on after three seconds or a key.
  EXPECT_GT(topics.at(40).virtualRows, topics.at(40).height);
  EXPECT_TRUE(topics.at(40).helpWindow);
  EXPECT_EQ(topics.at(46).height, 25);
  EXPECT_EQ(topics.at(46).width, 80);
  EXPECT_FALSE(topics.at(43).helpWindow);
}

TEST(ShippedHelp, EveryMenuEntryHasATopic) {
  const HelpTopics topics = ShippedTopics();
  std::ifstream in(std::string(CREELBOX_SOURCE_DIR) + "/resources/dbfv1/menus.txt");
  ASSERT_TRUE(in);
  std::string line;
  const std::regex topic(R"(\btopic\s+(\d+))");
  int seen = 0;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::smatch m;
    if (!std::regex_search(line, m, topic)) continue;
    ++seen;
    EXPECT_TRUE(topics.count(std::stoi(m[1]))) << "no help for menu entry: " << line;
  }
  EXPECT_GT(seen, 40);
}

// No window shows more picture than fits: nothing scrolls sideways, a window
// scrolls up and down only when its picture is taller than it, and only a
// help window (which RunHelp pages) may be taller at all.
TEST(ShippedHelp, EveryPictureFitsItsWindow) {
  const HelpTopics topics = ShippedTopics();
  for (const auto& [number, t] : topics) {
    SCOPED_TRACE("topic " + std::to_string(number) + " \"" + t.title + "\"");
    EXPECT_LE(t.virtualCols, t.width) << "the picture is wider than its window";
    EXPECT_FALSE(t.flags & tui::WF_HSCROLL) << "a sideways scroll bar";
    const bool scrolls = t.virtualRows > t.height;
    EXPECT_EQ(bool(t.flags & tui::WF_VSCROLL), scrolls)
        << t.virtualRows << " rows in a window of " << t.height << ": the scroll bar "
        << (scrolls ? "is missing" : "has nothing to scroll");
    if (!t.helpWindow) {
      EXPECT_FALSE(scrolls) << "taller than a window that cannot page";
    }
  }
}

// The rows of a topic's picture as one text, each row's blanks kept.
std::string PictureText(const HelpTopicRecord& t) {
  std::string text;
  for (int r = 1; r <= t.virtualRows - 2; ++r) text += Row(t, r) + "\n";
  return text;
}

// What a new user reads first says what the program really does: F1 on the
// main screen (topic 0) tells how to reach the menus; the general help says
// that a letter in a menu moves to its item; the new-log help's example can
// be typed into the eight places of the panel.
TEST(ShippedHelp, FirstHelpSaysWhatTheProgramDoes) {
  const HelpTopics topics = ShippedTopics();
  const std::string first = PictureText(topics.at(0));
  for (const char* words : {"menu bar", "F12", "Alt+letter", "mouse", "Enter chooses"})
    EXPECT_NE(first.find(words), std::string::npos) << words << " in:\n" << first;

  const std::string general = PictureText(topics.at(40));
  const std::regex letterRow(R"(\n  letter +([^\n]*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(general, m, letterRow)) << general;
  EXPECT_NE(m[1].str().find("move"), std::string::npos) << m[1];
  EXPECT_EQ(m[1].str().find("choose"), std::string::npos) << m[1];

  std::string newLog = PictureText(topics.at(1105));
  std::replace(newLog.begin(), newLog.end(), '\n', ' ');
  const std::regex example(R"(for example ([^ ,]+),)");
  ASSERT_TRUE(std::regex_search(newLog, m, example)) << newLog;
  EXPECT_LE(m[1].length(), 8) << m[1] << " does not fit the panel's eight places";
  EXPECT_EQ(m[1].str().find('.'), std::string::npos) << m[1] << ": the extension is not typed";
  EXPECT_NE(newLog.find("adds the extension .DBF"), std::string::npos) << newLog;
}

// The chart's help tells what the chart draws: the moon's bars overhead and
// underfoot are of one width, so neither is called the shorter, and there are
// no minor periods; the calendar
// marks a day only in the starting month reached with Home, not whenever
// today's month comes round again.
TEST(ShippedHelp, ChartAndCalendarHelpSayWhatTheyDraw) {
  const HelpTopics topics = ShippedTopics();
  const std::string chart =
      std::regex_replace(PictureText(topics.at(47)), std::regex(R"(\s+)"), " ");
  EXPECT_EQ(chart.find("shorter"), std::string::npos) << chart;
  EXPECT_EQ(chart.find("Primary periods (the moon overhead or underfoot)"), std::string::npos)
      << chart;
  EXPECT_NE(chart.find("primary period centred on the moon overhead"), std::string::npos) << chart;
  const std::string calendar =
      std::regex_replace(PictureText(topics.at(39)), std::regex(R"(\s+)"), " ");
  EXPECT_EQ(calendar.find("blinks in the month it falls in"), std::string::npos) << calendar;
  // The chart draws no minor periods (moonrise and moonset), and shows the
  // transits only as the middle of their bars.
  for (int n : {1500, 1501, 1703}) {
    const std::string menu = PictureText(topics.at(n));
    EXPECT_EQ(menu.find("minor"), std::string::npos) << n << ":\n" << menu;
    EXPECT_EQ(menu.find("the sun's transit, moonrise"), std::string::npos) << n << ":\n" << menu;
  }
}

// A frame's close box is its top-left corner character; no box is drawn
// there, so the help names the corner.
TEST(ShippedHelp, GeneralHelpNamesTheCornerThatCloses) {
  const HelpTopics topics = ShippedTopics();
  const std::string general =
      std::regex_replace(PictureText(topics.at(40)), std::regex(R"(\s+)"), " ");
  EXPECT_EQ(general.find("small box"), std::string::npos) << general;
  EXPECT_NE(general.find("clicking the top-left corner of their frame"), std::string::npos)
      << general;
}

TEST(ShippedHelp, EveryScreenHasItsPanelAndHelp) {
  // 41 and 73 the new-log panel and the file picker; 58, 74 and 75 the trip
  // form, its help and its editor keys; 45, 60 and 61 the contact card and
  // its help; 34 the date entry window; 63 the quick view; 52 the sort panel;
  // 59 the edit form's help; 62 choosing the fishing spot; 39, 47 and 57 the
  // calendar screen and the chart.
  const HelpTopics topics = ShippedTopics();
  for (int n : {34, 39, 41, 45, 47, 52, 57, 58, 59, 60, 61, 62, 63, 73, 74, 75})
    EXPECT_TRUE(topics.count(n)) << n;
}

}  // namespace
