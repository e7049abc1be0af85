// Dates as the sun-and-moon screens carry them: a 10-character date text
// "mm-dd-yyyy" (the form of TripDate and TodayDate) and the Julian day number
// of the Gregorian date for arithmetic (1 January 2000 is 2451545). Years
// start at 1583, the first whole Gregorian year; there is no upper limit, but
// a year past 9999 loses its leading digits in a date text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

constexpr int LOWEST_YEAR = 1583;
constexpr const char* YEAR_TOO_LOW_MESSAGE = "Date2Julian: Year is less than 1583";
constexpr const char* INVALID_DATE_SUFFIX = " is an invalid Date!";

// The day number without any message: a year below 1583 counts as 1583.
// Month and day are not range-checked: month 13 is January of the next year,
// day 0 the last day of the month before (the validity test relies on that).
std::int32_t DayNumber(int month, int day, int year);

// As DayNumber, but a year below 1583 is first reported in a message box and
// raised to 1583 in the caller's variable too.
std::int32_t Date2Julian(std::int16_t month, std::int16_t day, std::int16_t& year);

// The date of a day number: sets month, day and year and returns their
// FormatDate text.
std::string Julian2Date(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day,
                        std::int16_t& year);
std::string Julian2Date(std::int32_t dayNumber);

// "mm-dd-yyyy": digits without sign, month and day cut to their last two,
// the year to its last four.
std::string FormatDate(int month, int day, int year);

// Month from characters 1-2, day from 4-5, year from the last four: each the
// number its piece begins with (blanks skipped, 0 when there are no digits),
// rounded to a whole number.
void SplitDate(std::string_view dateText, std::int16_t& month, std::int16_t& day,
               std::int16_t& year);

// What IsValidDate decides and would say, without saying it: a date is valid
// when converting it to a day number and back gives the very same text. The
// year message comes first when the year is below 1583; the invalid-date
// message follows unless the year (after the raise) is 1583.
struct DateCheck {
  bool valid = false;
  bool yearTooLow = false;     // YEAR_TOO_LOW_MESSAGE is shown
  std::string invalidMessage;  // empty = none shown (with a beep when shown)
};
DateCheck CheckDate(std::string_view dateText);

// CheckDate with its messages shown; true when the date is valid.
bool IsValidDate(std::string_view dateText);

}  // namespace app
