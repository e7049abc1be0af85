// The resource compiler: sources to bytes, bytes back to menus, and the
// mistakes an editor of the sources gets told about.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "source.h"
#include "tui/menufile.h"
#include "tui/menustate.h"
#include "tui/resfile.h"
#include "tui/tui.h"

namespace {

using namespace tui;

// Turns resource source text into file bytes in two steps: CompileSource fills the image, then
// BuildResourceFile lays it out. Problems from either step end in one list. A caller passing
// errors gets that list and judges it; with none, a problem fails the running test, but the
// function still returns, with empty bytes if the source itself was refused.
res::Bytes Compile(std::string_view text, std::vector<std::string>* errors = nullptr) {
  res::ResourceImage image;
  rescomp::Diagnostics diag;
  // The name given here is the prefix the mistake tests look for, as in "test.txt:2: expected menu
  // 1".
  rescomp::CompileSource("test.txt", text, image, diag);
  res::Bytes bytes;
  std::string error;
  // The image is laid out only when the source had no errors, so a layout error is never mixed
  // with source errors.
  if (diag.errors.empty() && !res::BuildResourceFile(image, bytes, error))
    diag.errors.push_back(error);
  if (errors)
    *errors = diag.errors;
  else
    EXPECT_TRUE(diag.errors.empty()) << diag.errors.front();
  return bytes;
}

// A tiny menu bar, laid out by hand from the file format: one menu "Go"
// (hot G, topic 0x1234, width 5) with an item " Run" and a separator.
TEST(ResourceCompiler, TinyMenuMatchesHandBuiltBytes) {
  res::Bytes bytes = Compile(
      "menubar 1   # the only resource\n"
      "  menu 1 \"Go\" hot G topic 0x1234 width 5\n"
      "    1 item \" Run\" hot R topic 7\n"
      "    2 separator\n");
  // The 82 leading bytes only hold the place, so that offsets count from the start of the file;
  // they are left out of the final comparison.
  res::Bytes expected(82, 0);
  // Appends 16-bit words low byte first: 93 becomes 0x5D, 0x00.
  auto words = [&](std::initializer_list<int> ws) {
    for (int w : ws) {
      expected.push_back(std::uint8_t(w & 0xFF));
      expected.push_back(std::uint8_t(w >> 8));
    }
  };
  words({1});                       // header word
  words({2});                       // two sections
  words({0, 1});                    // no forms, one menu bar
  // The sum is 93: 82 leading bytes, 10 bytes of words up to and including this one, plus 1
  // because positions count from 1. It points at the skipped word that follows.
  words({82 + 2 + 2 + 4 + 2 + 1});  // resource 1 of section 2 at this 1-based position
  words({0});                       // the skipped word
  words({1});                       // one menu
  // The longest text, " Run", has 4 characters, so a 5 here can only come from the width in the
  // source.
  words({2, 5});                    // two items, width 5
  // A title and an item share one layout: kind byte, topic low byte first, hot letter, then a
  // length word and the text. Topic 0x1234 is therefore 0x34, 0x12.
  expected.insert(expected.end(), {0x81, 0x34, 0x12, 'G'});
  words({2});
  expected.insert(expected.end(), {'G', 'o'});
  expected.insert(expected.end(), {0x81, 7, 0, 'R'});
  words({4});
  expected.insert(expected.end(), {' ', 'R', 'u', 'n'});
  // A separator has the same fields with topic and hot letter zero, and the zero length word after
  // it means no text bytes follow.
  expected.insert(expected.end(), {'}', 0, 0, 0});
  words({0});
  // This has to stop the test on a mismatch, because the iterators below step 82 bytes in and
  // would run past the end of a shorter result.
  ASSERT_EQ(bytes.size(), expected.size());
  // The leading 82 bytes are ours to fill; everything after is the format.
  EXPECT_EQ(res::Bytes(bytes.begin() + 82, bytes.end()),
            res::Bytes(expected.begin() + 82, expected.end()));
}

TEST(ResourceCompiler, WhatIsWrittenIsReadBack) {
  res::Bytes bytes = Compile(
      "menubar 1\n"
      "  menu 1 \"Trips\" hot T topic 1100\n"
      "    1 item     \" Log a trip\"   hot L topic 1101\n"
      "    2 checked  \" Beep\"         hot B topic 1102\n"
      "    3 inactive \" Later\"\n"
      "    4 shaded\n"
      "    5 blank\n"
      "  menu 2 \"Sun\" hot S\n"
      "popup 4\n"
      "  title \"Pick\" hot P topic 9 width 20\n"
      "    1 item \" Caf\xC3\xA9 \\\"x\\\" \\x10\" hot C\n"
      "colours 1\n"
      "  bar yellow on blue\n"
      "  pull-border 2\n");
  // The menus are shared state that outlives a test, so they are emptied first; otherwise entries
  // left from an earlier load could satisfy the checks.
  for (auto& m : detail::Menus().menus) m = menufile::Menu{};
  ASSERT_EQ(detail::LoadMenusFrom(bytes, 1, 0), 0);
  // Popup 4 is loaded into menu slot 12, which is why the checks below ask for menu 12 and not 4.
  ASSERT_EQ(detail::LoadMenusFrom(bytes, 4, 12), 0);
  ASSERT_EQ(detail::LoadMenusFrom(bytes, 1, -1), 0);

  EXPECT_EQ(MenuBarCount(), 2);
  EXPECT_EQ(MenuItemCount(1), 5);
  // No width is given for this menu, so it is counted from " Log a trip", 11 characters with the
  // leading blank.
  EXPECT_EQ(MenuItemWidth(1), 11);  // the longest text
  MenuEntry title = GetMenuEntry(1, 0);
  EXPECT_EQ(title.Text, "Trips");
  EXPECT_EQ(title.HotLetter, 'T');
  EXPECT_EQ(title.HelpTopic, 1100);
  EXPECT_EQ(GetMenuEntry(1, 2).Kind, 0x82);
  EXPECT_EQ(GetMenuEntry(1, 3).Kind, 0x80);
  EXPECT_EQ(GetMenuEntry(1, 4).Kind, '~');
  EXPECT_EQ(GetMenuEntry(1, 5).Kind, 0);
  EXPECT_FALSE(MenuItemSelectable(1, 3));
  EXPECT_TRUE(MenuItemSelectable(1, 2));
  EXPECT_EQ(MenuItemCount(2), 0);
  // The popup's only item is 11 characters long, so 20 is the width from its title line.
  EXPECT_EQ(MenuItemWidth(12), 20);
  // UTF-8 in the source becomes code page 437 (é is 0x82); escapes are bytes.
  EXPECT_EQ(GetMenuEntry(12, 1).Text, " Caf\x82 \"x\" \x10");
  // The background is the high half and the foreground the low half: blue 1 and yellow 14 give
  // 0x1E.
  EXPECT_EQ(detail::Menus().colours.BarAttr, 0x1E);
  EXPECT_EQ(detail::Menus().colours.PullBorder, 2);
  EXPECT_EQ(detail::Menus().colours.PopBorder, 1);  // not given: the default
}

// The menu bars' commands: named by the items, coded by their place, each
// name and code once, and written as the program's header.
TEST(ResourceCompiler, MenuCommandsFromTheBar) {
  const char* source =
      "menubar 1\n"
      "  menu 1 \"File\" hot F\n"
      "    1 item \" Open\" hot O command OpenLog\n"
      "    2 separator\n"
      "    3 checked \" Beep\" hot B command Beep\n"
      "  menu 2 \"Exit\" hot X\n"
      "    1 inactive \" Later\"\n"
      "    2 item \" Quit\" hot Q topic 1802 command Quit\n"
      "popup 2\n"
      "  title \"P\" hot P\n"
      "  1 item \" A\" hot A\n";
  // The same text must also pass the ordinary compiler, which has to accept the command words.
  Compile(source);
  rescomp::Diagnostics diag;
  std::vector<rescomp::NamedCommand> commands = rescomp::MenuCommands("m.txt", source, diag);
  ASSERT_TRUE(diag.errors.empty()) << diag.errors.front();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].name, "OpenLog");
  // A code is the menu number times 100 plus the item number. Separators and inactive items use up
  // a number too, so Beep, third in menu 1, is 103, and Quit, second in menu 2, is 202. Moving an
  // item changes its code.
  EXPECT_EQ(commands[0].code, 101);
  EXPECT_EQ(commands[1].code, 103);
  EXPECT_EQ(commands[2].code, 202);
  EXPECT_EQ(commands[2].label, "Exit > Quit");
  std::string header = rescomp::CommandsHeader(commands, "m.txt");
  EXPECT_NE(header.find("enum class Command : int {"), std::string::npos);
  EXPECT_NE(header.find("  OpenLog = 101,"), std::string::npos);
  EXPECT_NE(header.find("    Command::Quit,\n};"), std::string::npos);

  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"menubar 1\n  menu 1 \"F\" hot F\n  1 item \" A\" hot A\n",
       "m.txt:3: a menu-bar item needs its command"},
      {"menubar 1\n  menu 1 \"F\" hot F\n  1 item \" A\" hot A command A\n"
       "  2 item \" B\" hot B command A\n",
       "m.txt:4: command A is named twice"},
  };
  for (const Case& c : cases) {
    rescomp::Diagnostics d;
    rescomp::MenuCommands("m.txt", c.source, d);
    ASSERT_FALSE(d.errors.empty()) << c.source;
    EXPECT_NE(d.errors.front().find(c.message), std::string::npos) << d.errors.front();
  }
}

TEST(ResourceCompiler, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  // Each source holds one mistake to be named first. Topic 70000 does not fit the two bytes a
  // topic has in the file, the euro sign has no place in code page 437, and a popup item may not
  // carry a command at all.
  const Case cases[] = {
      {"menu 1 \"File\" hot F",
       "test.txt:1: \"menu\" outside a block (blocks start with menubar, popup, colours, form)"},
      {"menubar\n", "needs a resource number"},
      {"menubar 1\n  menu 2 \"File\" hot F\n", "test.txt:2: expected menu 1"},
      {"menubar 1\n  menu 1 \"File\"\n", "a menu title needs a hot letter"},
      {"menubar 1\n  menu 1 \"File\" hot Z\n", "hot letter Z is not in the title"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  2 item \" A\" hot A\n",
       "test.txt:3: expected item 1"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  1 thing \" A\" hot A\n", "unknown item kind"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  1 item \" A\"\n", "needs a hot letter"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  1 item \" A\" hot A topic 70000\n",
       "topic needs a number"},
      {"menubar 1\n  menu 1 \"File\" hot F width 2\n  1 item \" Long text\" hot L\n",
       "longer than the menu's width"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  1 item \" A hot A\n", "not closed"},
      {"menubar 1\n  menu 1 \"\xE2\x82\xAC\" hot F\n", "no code page 437 form"},
      {"popup 2\n  1 item \" A\" hot A\n", "needs its \"title\" line first"},
      {"popup 2\n", "no title line"},
      {"colours 1\n  bar purple on blue\n", "bar needs a number"},
      {"colours 1\n  sparkle 3\n", "unknown colour setting"},
      {"colours 1\ncolours 1\n", "colours 1 is defined twice"},
      {"menubar 1\n  menu 1 \"File\" hot F\n  1 item \" A\" hot A command open\n",
       "command needs a name"},
      {"popup 2\n  title \"P\" hot P\n  1 item \" A\" hot A command Open\n",
       "unexpected \"command\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::string> errors;
    Compile(c.source, &errors);
    ASSERT_FALSE(errors.empty());
    // Only the first message is compared, so follow-on errors after it do not matter.
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
  }
}

TEST(ResourceCompiler, TwentyItemsAndTenMenusAtMost) {
  std::string source = "menubar 1\n  menu 1 \"A\" hot A\n";
  // One item past the limit. The exact count of one error below also checks that the surplus item
  // sets off no further messages.
  for (int i = 1; i <= 21; ++i) source += "    " + std::to_string(i) + " separator\n";
  std::vector<std::string> errors;
  Compile(source, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("at most 20 items"), std::string::npos);

  source = "menubar 1\n";
  for (int m = 1; m <= 11; ++m) source += "  menu " + std::to_string(m) + " \"M\" hot M\n";
  // The list can be reused because Compile replaces its contents and does not add to them.
  Compile(source, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("at most 10 menus"), std::string::npos);
}

}  // namespace

// The finished file replaces the old one only when every byte reached the
// disk: a full disk must fail the build rather than ship a file cut short.
TEST(ResourceCompiler, OutputIsWrittenWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "rescomp-XXXXXX").string();
  // mkdtemp writes the generated name over the X's in tmpl, so dir may only be taken from it
  // afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const std::string output = (dir / "OUT.OVL").string();
  const res::Bytes bytes = {1, 2, 3, 4, 5};
  std::string error;

  ASSERT_TRUE(rescomp::WriteResourceFile(output, bytes, error)) << error;
  EXPECT_EQ(fs::file_size(output), bytes.size());
  EXPECT_FALSE(fs::exists(output + ".tmp"));

  // A device that is always full stands in for the disk.
  fs::create_symlink("/dev/full", output + ".tmp");
  // The link sits at the temporary name the writer uses, so its bytes go to the full device and
  // the write fails. This depends on that name staying output plus ".tmp".
  EXPECT_FALSE(rescomp::WriteResourceFile(output, res::Bytes(100, 7), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  // Five bytes, not 100, shows that the failed write never took the old file's place.
  EXPECT_EQ(fs::file_size(output), bytes.size());  // the old file stands
  // is_symlink looks at the link itself, whereas exists would follow it to the device; the failed
  // attempt must remove its temporary name.
  EXPECT_FALSE(fs::is_symlink(output + ".tmp"));
  fs::remove_all(dir);
}
