// The month calendar window: a title with the month and year, the weekday
// header and up to six week rows, the chosen day blinking in a colour of its own.
#include <algorithm>
#include <string>

#include "tui.h"

namespace tui {
namespace {

constexpr std::string_view MONTH_LENGTHS = "312831303130313130313031";
constexpr std::string_view MONTH_NAMES =
    "January  February March    April    May      June     July     August   SeptemberOctober  "
    "November December ";
constexpr std::string_view WEEKDAY_HEADER = "Sun  Mon  Tue  Wed  Thu  Fri  Sat ";
constexpr int FIRST_YEAR = 1899;  // 1 January 1899 was a Sunday
constexpr int LOWEST_YEAR = 1;    // Gregorian years are counted back to year 1

int ClampMonth(int month) { return std::clamp(month, 1, 12); }

// Position (0-based) of day d's two digits in the grid of a month whose first
// falls on `weekday`.
int DayOffset(int weekday, int day) { return 5 * weekday + 5 * day - 4; }

}  // namespace

// The chosen day blinks, and has a colour of its own too, for terminals where
// blink is off or ignored: bright white on red (on blue where the calendar
// itself is red). Yellow is the fished days' colour.
Attr CalendarDayAttr(Attr attr) {
  const int bg = (attr & 0x70) == 0x40 ? 0x10 : 0x40;
  return Attr(bg | 0x0F | 0x80);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  month = ClampMonth(month);
  if (month == 2 && IsLeapYear(year)) return 29;
  const auto two = MONTH_LENGTHS.substr(2 * (month - 1), 2);
  return (two[0] - '0') * 10 + (two[1] - '0');
}

std::string MonthName(int month) {
  std::string name(MONTH_NAMES.substr(9 * (ClampMonth(month) - 1), 9));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

int FirstWeekday(int month, int year) {
  month = ClampMonth(month);
  year = std::max(year, LOWEST_YEAR);
  long days = 0;
  // Each year moves the weekday on by one, a leap year by two (and back by as
  // much before 1899: the dates typed go back to 1583); whole cycles of 400
  // years are exactly 20871 weeks, so they can be skipped.
  if (year >= FIRST_YEAR) {
    const int cycles = (year - FIRST_YEAR) / 400;
    for (int y = FIRST_YEAR + 400 * cycles; y < year; ++y) days += IsLeapYear(y) ? 2 : 1;
  } else {
    const int cycles = (FIRST_YEAR - year) / 400;
    for (int y = year + 400 * cycles; y < FIRST_YEAR; ++y) days -= IsLeapYear(y) ? 2 : 1;
  }
  for (int m = 1; m < month; ++m) days += DaysInMonth(m, year);
  return int((days % 7 + 7) % 7);
}

std::string CalendarGrid(int month, int year) {
  year = std::max(year, LOWEST_YEAR);
  const int weekday = FirstWeekday(month, year);
  std::string grid(5 * weekday, ' ');
  for (int d = 1, n = DaysInMonth(month, year); d <= n; ++d) {
    char cell[6] = {' ', char(d < 10 ? ' ' : '0' + d / 10), char('0' + d % 10), ' ', ' ', 0};
    grid += cell;
  }
  return grid;
}

void PopupCalendar(int row, int col, int month, int day, int year, Attr attr, int borderStyle,
                   int shadowPos, int openEffect) {
  if (attr >= 128) attr = Attr(attr - 128);
  month = ClampMonth(month);
  year = std::max(year, LOWEST_YEAR);
  const std::string grid = CalendarGrid(month, year);

  OpenWindow(row, col, 11, 38, attr, borderStyle, shadowPos, openEffect);
  SetWindowTitle(2, "\xFF" + MonthName(month) + NumberText(year) + "\xFF");
  PrintAt(2, 2, attr, WEEKDAY_HEADER);
  for (int week = 0; week < 6 && std::size_t(35 * week) < grid.size(); ++week)
    PrintAt(4 + week, 2, attr, std::string_view(grid).substr(35 * week, 34));

  if (day >= 1 && day <= DaysInMonth(month, year)) {
    const int at = DayOffset(FirstWeekday(month, year), day);
    PrintAt(4 + at / 35, 2 + at % 35, CalendarDayAttr(attr), grid.substr(at, 2));
  }
}

}  // namespace tui
