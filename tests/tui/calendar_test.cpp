#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "tui/screen_virtual.h"
#include "tui/tui.h"

namespace {

using testing_support::Lines;

using Weeks = std::vector<std::array<int, 7>>;  // day numbers by weekday, 0 = empty

// The grid's week rows as the window shows them: week k is characters
// 35k+1..35k+34, seven 5-character cells.
Weeks GridWeeks(const std::string& grid) {
  Weeks weeks;
  for (std::size_t at = 0; at < grid.size(); at += 35) {
    std::array<int, 7> week{};
    for (int d = 0; d < 7; ++d) {
      std::size_t cell = at + 5 * d;
      if (cell + 3 > grid.size()) break;
      std::string two = grid.substr(cell + 1, 2);
      week[d] = two == "  " ? 0 : std::stoi(two);
    }
    weeks.push_back(week);
  }
  return weeks;
}

// Weekday of a date by Sakamoto's method, independent of the calendar code.
int Weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

Weeks ExpectedWeeks(int month, int year, int days) {
  Weeks weeks(1);
  int slot = Weekday(year, month, 1);
  for (int d = 1; d <= days; ++d) {
    weeks.back()[slot] = d;
    if (++slot == 7 && d < days) weeks.emplace_back(), slot = 0;
  }
  return weeks;
}

// The month as util-linux or BSD `cal` prints it, or empty when there is no cal.
Weeks CalWeeks(int month, int year) {
  std::string cmd =
      "LC_ALL=C cal " + std::to_string(month) + " " + std::to_string(year) + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  std::istringstream lines(out);
  std::string line;
  Weeks weeks;
  int n = 0;
  while (std::getline(lines, line)) {
    if (++n <= 2) continue;  // title and weekday header
    std::array<int, 7> week{};
    bool any = false;
    for (int d = 0; d < 7; ++d) {
      std::size_t at = 3 * d;
      if (at + 2 > line.size()) break;
      std::string two = line.substr(at, 2);
      if (two != "  ") week[d] = std::stoi(two), any = true;
    }
    if (any) weeks.push_back(week);
  }
  return weeks;
}

struct Month {
  int month, year, days, firstWeekday;
};
// Lengths and first weekdays that the leap-year and century rules decide.
const Month kMonths[] = {
    {1, 1899, 31, 0}, {2, 1899, 28, 3},  {12, 1899, 31, 5}, {2, 1900, 28, 4},  {3, 1900, 31, 4},
    {2, 1904, 29, 1}, {9, 1991, 30, 0},  {2, 1996, 29, 4},  {1, 2000, 31, 6},  {2, 2000, 29, 2},
    {3, 2000, 31, 3}, {12, 2000, 31, 5}, {2, 2001, 28, 4},  {2, 2024, 29, 4},  {6, 2024, 30, 6},
    {8, 2026, 31, 6}, {2, 2099, 28, 0},  {2, 2100, 28, 1},  {12, 2100, 31, 3},
};

TEST(CalendarGrid, KnownMonths) {
  for (const auto& m : kMonths) {
    SCOPED_TRACE(std::to_string(m.month) + "/" + std::to_string(m.year));
    EXPECT_EQ(tui::DaysInMonth(m.month, m.year), m.days);
    EXPECT_EQ(tui::FirstWeekday(m.month, m.year), m.firstWeekday);
  }
}

TEST(CalendarGrid, EveryMonthFrom1899To2100MatchesAnIndependentCount) {
  for (int year = 1899; year <= 2100; ++year)
    for (int month = 1; month <= 12; ++month) {
      const int days = tui::DaysInMonth(month, year);
      ASSERT_EQ(GridWeeks(tui::CalendarGrid(month, year)), ExpectedWeeks(month, year, days))
          << month << "/" << year;
    }
}

TEST(CalendarGrid, AgreesWithCal) {
  if (CalWeeks(1, 2000).empty()) GTEST_SKIP() << "no cal on this machine";
  for (const auto& m : kMonths)
    EXPECT_EQ(GridWeeks(tui::CalendarGrid(m.month, m.year)), CalWeeks(m.month, m.year))
        << m.month << "/" << m.year;
  // And a spread of others: one month in every eleven across the range.
  for (int i = 0; i < 202 * 12; i += 11) {
    const int year = 1899 + i / 12, month = 1 + i % 12;
    EXPECT_EQ(GridWeeks(tui::CalendarGrid(month, year)), CalWeeks(month, year))
        << month << "/" << year;
  }
}

TEST(CalendarGrid, CellLayout) {
  // September 1991 starts on a Sunday: " 1" in the first cell's second and third place.
  EXPECT_EQ(tui::CalendarGrid(9, 1991).substr(0, 15), "  1    2    3  ");
  // February 2000 starts on a Tuesday: two blank cells first.
  EXPECT_EQ(tui::CalendarGrid(2, 2000).substr(0, 15), "            1  ");
  EXPECT_EQ(tui::CalendarGrid(2, 2000).size(), std::size_t(5 * (2 + 29)));
  EXPECT_EQ(tui::MonthName(9), "September");
  EXPECT_EQ(tui::MonthName(5), "May");
  // Years before 1899 have their own weekdays: March 1700 starts on a Monday.
  EXPECT_EQ(tui::CalendarGrid(3, 1700).substr(0, 10), "       1  ");
}

// A date typed in the calendar screen or the chart may lie as far back as
// 1583: its month is shown as it was, not as a month of 1899.
TEST(CalendarGrid, EveryMonthFrom1583To1898MatchesAnIndependentCount) {
  EXPECT_EQ(tui::FirstWeekday(1, 1583), 6);  // a Saturday
  EXPECT_EQ(tui::FirstWeekday(2, 1600), 2);  // 1600 is a leap year
  EXPECT_EQ(tui::DaysInMonth(2, 1600), 29);
  EXPECT_EQ(tui::FirstWeekday(1, 1898), 6);
  for (int year = 1583; year < 1899; ++year)
    for (int month = 1; month <= 12; ++month) {
      const int days = tui::DaysInMonth(month, year);
      ASSERT_EQ(GridWeeks(tui::CalendarGrid(month, year)), ExpectedWeeks(month, year, days))
          << month << "/" << year;
    }
}

}  // namespace

namespace {

class CalendarWindow : public testing_support::ScreenTest {};

TEST_F(CalendarWindow, SeptemberNineteenNinetyOne) {
  tui::PopupCalendar(4, 22, 9, 17, 1991, 31 + 128, 2, 0, 0);  // the blink bit is dropped
  const int handle = tui::CurrentWindow();
  ASSERT_NE(handle, 0);
  const tui::WindowInfo w = tui::GetWindowInfo(handle);
  EXPECT_EQ(w.height, 11);
  EXPECT_EQ(w.width, 38);
  EXPECT_EQ(w.textAttr, 31);
  EXPECT_EQ(tui::StackDepth(), 1);  // left open for the caller
  EXPECT_EQ(Lines(tui::virt::Rect(4, 22, 11, 38)), Lines({
                                                       "╔══════════ September 1991 ══════════╗",
                                                       "║                                    ║",
                                                       "║ Sun  Mon  Tue  Wed  Thu  Fri  Sat  ║",
                                                       "║                                    ║",
                                                       "║   1    2    3    4    5    6    7  ║",
                                                       "║   8    9   10   11   12   13   14  ║",
                                                       "║  15   16   17   18   19   20   21  ║",
                                                       "║  22   23   24   25   26   27   28  ║",
                                                       "║  29   30                           ║",
                                                       "║                                    ║",
                                                       "╚════════════════════════════════════╝",
                                                   }));
  // The title's ends are code 255, a blank glyph.
  EXPECT_EQ(tui::virt::CharAt(4, 22 + 11), 0xFF);
  EXPECT_EQ(tui::virt::CharAt(4, 22 + 26), 0xFF);
  // Day 17 blinks, bright white on red (so it is marked where blink is off);
  // its neighbours do not.
  EXPECT_EQ(tui::virt::AttrAt(10, 35), 0xCF);
  EXPECT_EQ(tui::virt::AttrAt(10, 36), 0xCF);
  EXPECT_EQ(tui::virt::AttrAt(10, 37), 31);
  EXPECT_EQ(tui::virt::AttrAt(10, 31), 31);
}

TEST_F(CalendarWindow, SixWeeksAndNoMarkedDay) {
  // August 2026 starts on a Saturday and needs all six week rows.
  tui::PopupCalendar(2, 2, 8, 0, 2026, 0x1F, 1, 0, 0);
  EXPECT_EQ(tui::virt::RowText(6, 3, 36), std::string(33, ' ') + "1  ");
  EXPECT_EQ(tui::virt::RowText(11, 3, 36), "  30   31                           ");
  for (int row = 6; row <= 11; ++row)
    for (int col = 3; col <= 38; ++col) EXPECT_LT(tui::virt::AttrAt(row, col), 128);
}

TEST_F(CalendarWindow, AMonthBefore1899IsTitledWithItsOwnYear) {
  tui::PopupCalendar(1, 1, 1, 15, 1583, 0x1F, 1, 0, 0);
  EXPECT_NE(tui::virt::RowText(1).find("January 1583"), std::string::npos) << tui::virt::RowText(1);
  // 1 January 1583 was a Saturday; the 15th blinks.
  EXPECT_EQ(tui::virt::RowText(5, 2, 36), std::string(33, ' ') + "1  ");
  EXPECT_EQ(tui::virt::RowText(7, 2, 36), "   9   10   11   12   13   14   15  ");
  EXPECT_EQ(tui::virt::AttrAt(7, 34), 0xCF);
  EXPECT_EQ(tui::virt::AttrAt(7, 35), 0xCF);
  EXPECT_EQ(tui::virt::AttrAt(7, 30), 0x1F);
}

TEST_F(CalendarWindow, FebruaryOfCenturies) {
  // Window at row 1: the week rows are screen rows 5 to 10.
  tui::PopupCalendar(1, 1, 2, 29, 2000, 0x1F, 1, 0, 0);
  EXPECT_EQ(tui::virt::RowText(5, 2, 36), "             1    2    3    4    5  ");
  EXPECT_EQ(tui::virt::RowText(9, 2, 36), "  27   28   29                      ");
  EXPECT_EQ(tui::virt::AttrAt(9, 14), 0xCF);
  tui::CloseTopWindow();
  // 1900 is not a leap year: day 29 does not exist and nothing blinks.
  tui::PopupCalendar(1, 1, 2, 29, 1900, 0x1F, 1, 0, 0);
  EXPECT_EQ(tui::virt::RowText(5, 2, 36), "                       1    2    3  ");
  EXPECT_EQ(tui::virt::RowText(9, 2, 36), "  25   26   27   28                 ");
  EXPECT_EQ(tui::virt::RowText(10, 2, 36), std::string(36, ' '));
  for (int row = 5; row <= 10; ++row)
    for (int col = 2; col <= 37; ++col) EXPECT_LT(tui::virt::AttrAt(row, col), 128);
}

}  // namespace
