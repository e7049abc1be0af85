/*
 * Checks the conversions between calendar dates, day numbers and MM-DD-YYYY text, then the
 * messages shown for dates that fail. The plain tests only compare return values, while the
 * DateMessages tests need the virtual screen and its scripted keys. There a call that waits for a
 * key when none is left throws ScriptExhausted, which leaves its message box on the screen to be
 * read. Calls that must return get their Enter scripted first.
 */
#include "app/dates.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_test.h"
#include "tui/screen.h"
#include "tui/screen_virtual.h"

namespace virt = tui::virt;

namespace {

// Leap years show in the differences between rows: 03-01-2000 is 60 days after 01-01-2000, 31 +
// 29.
TEST(Dates, DayNumbersBothWays) {
  struct Case {
    int month, day, year;
    std::int32_t J;
    const char* text;
  } cases[] = {
      {1, 1, 2000, 2451545, "01-01-2000"},  {1, 1, 1980, 2444240, "01-01-1980"},
      {6, 11, 1989, 2447689, "06-11-1989"}, {2, 5, 1990, 2447928, "02-05-1990"},
      {2, 29, 1992, 2448682, "02-29-1992"}, {12, 31, 1990, 2448257, "12-31-1990"},
      {1, 1, 1583, 2299239, "01-01-1583"},  {12, 31, 9999, 5373484, "12-31-9999"},
      {3, 1, 2000, 2451605, "03-01-2000"},  {2, 28, 1900, 2415079, "02-28-1900"},
  };
  for (const auto& c : cases) {
    // Date2Julian takes the year by reference and can raise it, so it needs a variable. Years from
    // 1583 on stay as they are.
    std::int16_t y = std::int16_t(c.year);
    EXPECT_EQ(app::DayNumber(c.month, c.day, c.year), c.J) << c.text;
    EXPECT_EQ(app::Date2Julian(std::int16_t(c.month), std::int16_t(c.day), y), c.J) << c.text;
    std::int16_t m, d;
    EXPECT_EQ(app::Julian2Date(c.J, m, d, y), c.text);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(y, c.year);
  }
}

// Month and day are not range-checked: the arithmetic carries them over.
TEST(Dates, OutOfRangeMonthsAndDaysCarryOver) {
  EXPECT_EQ(app::Julian2Date(app::DayNumber(13, 1, 1990)), "01-01-1991");
  EXPECT_EQ(app::Julian2Date(app::DayNumber(3, 0, 1992)), "02-29-1992");
  EXPECT_EQ(app::Julian2Date(app::DayNumber(2, 29, 1990)), "03-01-1990");
  // Years do not carry over like months and days: one below 1583 ends up as 1583.
  EXPECT_EQ(app::Julian2Date(app::DayNumber(1, 1, 1400)), "01-01-1583");
}

TEST(Dates, FormatAndSplit) {
  EXPECT_EQ(app::FormatDate(7, 4, 1991), "07-04-1991");
  // Only the last two digits of month and day and the last four of the year are kept; a minus sign
  // is dropped.
  EXPECT_EQ(app::FormatDate(123, 5, 12345), "23-05-2345");
  EXPECT_EQ(app::FormatDate(-3, 4, 990), "03-04-0990");
  // Fields go by place, not by separator: month from characters 1-2, day from 4-5, year from the
  // last four. So "1-5-1990" has "-1" as its day, and the year "1E03" reads as 1000. Halves round
  // to the even number: 12.5 gives 12, 13.5 gives 14.
  struct Case {
    const char* text;
    int month, day, year;
  } cases[] = {
      {"07-04-1991", 7, 4, 1991}, {"1-5-1990", 1, -1, 1990},
      {"01/05/1990", 1, 5, 1990}, {"          ", 0, 0, 0},
      {" 7- 4-  91", 7, 4, 91},   {"ab-cd-efgh", 0, 0, 0},
      {"13-99-    ", 13, 99, 0},  {"", 0, 0, 0},
      {"2.5 5-1E03", 2, 5, 1000}, {"01-01-12.5", 1, 1, 12},
      {"01-01-13.5", 1, 1, 14},
  };
  for (const auto& c : cases) {
    std::int16_t m, d, y;
    app::SplitDate(c.text, m, d, y);
    EXPECT_EQ(m, c.month) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
    EXPECT_EQ(y, c.year) << c.text;
  }
}

// "01/05/1990" splits into a real date but is refused, because the text must also have the dashes
// and leading zeros. "02-30-1583" is invalid with neither message set, so an empty message does
// not mean a valid date.
TEST(Dates, ValidityAndItsMessages) {
  struct Case {
    const char* text;
    bool valid, yearMessage;
    const char* invalidMessage;
  } cases[] = {
      {"02-29-1992", true, false, ""},
      {"07-04-1991", true, false, ""},
      {"02-29-1990", false, false, "02-29-1990 is an invalid Date!"},
      {"13-01-1990", false, false, "13-01-1990 is an invalid Date!"},
      {"1-5-1990", false, false, "1-5-1990 is an invalid Date!"},
      {"01/05/1990", false, false, "01/05/1990 is an invalid Date!"},
      {"13-99-    ", false, true, ""},
      {"01-05-1500", false, true, ""},
      {"02-30-1583", false, false, ""},
      {"01-01-1583", true, false, ""},
  };
  for (const auto& c : cases) {
    app::DateCheck check = app::CheckDate(c.text);
    EXPECT_EQ(check.valid, c.valid) << c.text;
    EXPECT_EQ(check.yearTooLow, c.yearMessage) << c.text;
    EXPECT_EQ(check.invalidMessage, c.invalidMessage) << c.text;
  }
}

class DateMessages : public testing_support::ScreenTest {
 protected:
  bool Shows(const std::string& text) { return virt::ScreenDump().find(text) != std::string::npos; }
};

TEST_F(DateMessages, InvalidDateIsSaidWithABeep) {
  // No key scripted: the message box is up when the script runs out.
  EXPECT_THROW(app::IsValidDate("02-29-1990"), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("02-29-1990 is an invalid Date!")) << virt::ScreenDump();
  EXPECT_EQ(virt::Bells(), 1);
  // The throw left the box open, so the second run needs a fresh screen and script.
  SetUp();
  virt::Key(virt::ENTER);
  EXPECT_FALSE(app::IsValidDate("02-29-1990"));
  EXPECT_EQ(tui::StackDepth(), 0);
}

TEST_F(DateMessages, AnEarlyYearGetsOnlyTheYearMessage) {
  EXPECT_THROW(app::IsValidDate("01-05-1500"), tui::screen::ScriptExhausted);
  EXPECT_TRUE(Shows("Date2Julian: Year is less than 1583")) << virt::ScreenDump();
  SetUp();
  virt::Key(virt::ENTER);  // closes the year message; no second one follows
  EXPECT_FALSE(app::IsValidDate("01-05-1500"));
  // Unlike the invalid-date message, the year message does not beep.
  EXPECT_EQ(virt::Bells(), 0);
  EXPECT_EQ(virt::Pending(), 0u);
}

TEST_F(DateMessages, AnInvalidDateOf1583SaysNothing) {
  EXPECT_FALSE(app::IsValidDate("02-30-1583"));
  EXPECT_EQ(virt::Bells(), 0);
  EXPECT_TRUE(app::IsValidDate("02-28-1583"));
}

TEST_F(DateMessages, Date2JulianRaisesTheCallersYear) {
  virt::Key(virt::ENTER);
  std::int16_t year = 1500;
  EXPECT_EQ(app::Date2Julian(1, 1, year), 2299239);
  EXPECT_EQ(year, 1583);
  EXPECT_EQ(virt::Pending(), 0u) << "the year message was shown and closed";
}

}  // namespace
