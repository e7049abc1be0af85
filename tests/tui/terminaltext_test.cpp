/*
 * Checks that TerminalSafeText puts a '?' in place of control bytes and of bytes that form no
 * UTF-8 character, and keeps the rest.
 */
#include <gtest/gtest.h>

#include "tui/screen.h"

namespace {

TEST(TerminalSafeText, ControlsFromOutsideCannotReachTheTerminal) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain path", "/home/ann/logs", "/home/ann/logs"},
      {"title escape", "/tmp/\x1b]0;pwned\x07/x", "/tmp/?]0;pwned?/x"},
      {"clear screen", "a\x1b[2Jb", "a?[2Jb"},
      {"newline and tab", "a\nb\tc", "a?b?c"},
      {"delete", "a\x7f", "a?"},
      {"accented letters stay", "/lac/\xc3\xa9t\xc3\xa9", "/lac/\xc3\xa9t\xc3\xa9"},
      {"three and four bytes stay", "\xe2\x96\x88\xf0\x9f\x90\x9f", "\xe2\x96\x88\xf0\x9f\x90\x9f"},
      {"C1 control as UTF-8",
       "a\xc2\x9b"
       "2J",
       "a?"
       "?2J"},
      {"8-bit CSI byte",
       "a\x9b"
       "2J",
       "a?2J"},
      {"cut sequence at the end", "a\xe2\x96", "a??"},
      // No UTF-8 sequence starts with 0xF5-0xFF: the 8-bit DCS and APC
      // bytes after 0xFF are stray bytes, not its continuation.
      {"no lead byte",
       "a\xff\x90\x9f"
       "b\xf5\x80\x80\x80",
       "a???b????"},
  };
  for (const auto& c : cases) EXPECT_EQ(tui::screen::TerminalSafeText(c.in), c.out) << c.name;
}

}  // namespace
