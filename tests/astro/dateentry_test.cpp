/*
 * Drives the date dialog with scripted keys and reads the result from the virtual screen and from
 * the caller's string. Keys are queued first, then Run opens the dialog: true means that it closed
 * by itself, false that it used up the keys and still waits, with its window left on the screen.
 * The string passed in supplies the date shown and changes only when a valid date is entered.
 * Tests with several runs call SetUp again before queuing the next keys.
 */
#include "astro/dateentry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"

namespace virt = tui::virt;

namespace {

class DateEntry : public testing_support::ScreenTest {
 protected:
  tui::HelpContext help;
  void SetUp() override {
    ScreenTest::SetUp();
    help.FileName = std::string(CREELBOX_RESOURCE_DIR) + "/DBFV5.OVL";
  }
  std::string Screen() { return virt::ScreenDump(); }
  bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  // Runs the dialog on `date` with the keys scripted so far; true when it
  // returned, false when it was still waiting (the screen then shows why).
  bool Run(std::string& date) {
    try {
      astro::DateEntryDialog(date, help);
      return true;
    } catch (const tui::screen::ScriptExhausted&) {
      return false;
    }
  }
};

TEST_F(DateEntry, ShowsThePromptWithTheDate) {
  std::string date = "06-21-1990";
  EXPECT_FALSE(Run(date));
  EXPECT_TRUE(Shows("Go to the date:      06-21-1990")) << Screen();
}

// Every line of the window keeps a blank between its text and the frame.
TEST_F(DateEntry, TextKeepsABlankFromTheFrame) {
  std::string date = "06-21-1990";
  EXPECT_FALSE(Run(date));
  auto [row, col] = testing_support::Find("For example");
  ASSERT_GT(row, 0);
  const std::string line = virt::RowText(row);
  // The row is UTF-8 and the frame character takes several octets, so the position is found by
  // searching the text and not by counting columns.
  const std::size_t right = line.rfind("\u2551");  // the right frame
  ASSERT_NE(right, std::string::npos);
  EXPECT_EQ(line.substr(right - 1, 1), " ") << line;
  EXPECT_EQ(virt::CharAt(row, col - 1), ' ');
  EXPECT_EQ(virt::CharAt(row, col - 2), ' ');
}

TEST_F(DateEntry, AValidDateIsTaken) {
  std::string date = "06-21-1990";
  // Only digits are typed; the dashes of 07-04-1991 come from the dialog.
  virt::Text("07041991");
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(date)) << Screen();
  EXPECT_EQ(date, "07-04-1991");
  EXPECT_EQ(tui::StackDepth(), 0);
  EXPECT_EQ(virt::Bells(), 0);
}

TEST_F(DateEntry, AnInvalidDateStaysForCorrection) {
  std::string date = "06-21-1990";
  // 1990 is not a leap year, so February ends on the 28th.
  virt::Text("02291990");
  virt::Key(virt::ENTER);
  EXPECT_FALSE(Run(date));
  EXPECT_TRUE(Shows("02-29-1990 is an invalid Date!")) << Screen();
  EXPECT_EQ(virt::Bells(), 1);

  SetUp();
  virt::Text("02291990");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);  // closes the message
  EXPECT_FALSE(Run(date));
  EXPECT_TRUE(Shows("Go to the date:      02-29-1990")) << Screen();
  // The field keeps the rejected text for correction while the caller's string is still the old
  // date.
  EXPECT_EQ(date, "06-21-1990");

  SetUp();
  virt::Text("02291990");
  virt::Key(virt::ENTER);
  virt::Key(virt::ENTER);
  // Typing after the message replaces the entry from its first digit, so the whole date is given
  // again.
  virt::Text("02281990");
  virt::Key(virt::ENTER);
  ASSERT_TRUE(Run(date)) << Screen();
  EXPECT_EQ(date, "02-28-1990");
}

TEST_F(DateEntry, EscAfterTypingLeavesTheCallersDate) {
  for (bool rightButton : {false, true}) {
    SetUp();
    std::string date = "06-21-1990";
    // Four digits change month and day in the field only. Both ways of leaving must drop them and
    // still make the dialog return.
    virt::Text("1225");
    if (rightButton)
      virt::Click(1, 1, tui::screen::MouseButton::Right);
    else
      virt::Key(virt::ESC);
    ASSERT_TRUE(Run(date)) << Screen();
    EXPECT_EQ(date, "06-21-1990");
    EXPECT_EQ(tui::StackDepth(), 0);
  }
}

}  // namespace
