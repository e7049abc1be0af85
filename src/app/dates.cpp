#include "app/dates.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/dialogs.h"

namespace app {
namespace {

// The number a piece of text begins with, as the old BASIC reader took it:
// blanks anywhere are skipped, then a sign, digits, a point, more digits and
// an exponent (E or D) are read as far as they go.
double LeadingNumber(std::string_view piece) {
  std::string s;
  for (char c : piece)
    if (c != ' ') s += c;
  std::size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    num += s[i++], digits = true;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      num += s[i++], digits = true;
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exp = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    bool expDigits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
      exp += s[j++], expDigits = true;
    if (expDigits) num += exp;
  }
  return std::strtod(num.c_str(), nullptr);
}

// Rounded to the nearest whole number (a half to the even one) and held to
// 16 bits, so that no text can overflow the date's numbers.
std::int16_t PieceValue(std::string_view text, std::size_t from, std::size_t count) {
  std::string_view piece = from < text.size() ? text.substr(from, count) : std::string_view{};
  double v = std::nearbyint(LeadingNumber(piece));
  if (!(v >= -32768)) v = -32768;  // also catches a NaN
  if (v > 32767) v = 32767;
  return std::int16_t(v);
}

std::string LastDigits(long long n, int width) {
  std::string s = std::to_string(n < 0 ? -n : n);
  if (int(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s.substr(s.size() - width);
}

}  // namespace

std::int32_t DayNumber(int month, int day, int year) {
  if (year < LOWEST_YEAR) year = LOWEST_YEAR;
  // Count the year from March: January and February belong to the year before.
  long long m = month, y = year;
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  long long c = y / 100, r = y % 100;
  return std::int32_t((146097 * c) / 4 + (1461 * r) / 4 + (153 * m + 2) / 5 + day + 1721119);
}

std::int32_t Date2Julian(std::int16_t month, std::int16_t day, std::int16_t& year) {
  if (year < LOWEST_YEAR) {
    app::ShowMessage(YEAR_TOO_LOW_MESSAGE);
    year = LOWEST_YEAR;
  }
  return DayNumber(month, day, year);
}

std::string Julian2Date(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day,
                        std::int16_t& year) {
  // 64 bits inside so that no day number overflows; the results are those of
  // the 32-bit arithmetic for every day number that arithmetic can hold.
  long long x = 4LL * dayNumber - 6884477;
  long long y = x / 146097;
  long long d = (x % 146097) / 4;
  x = 4 * d + 3;
  long long j = x / 1461;
  d = (x % 1461) / 4 + 1;
  x = 5 * d - 3;
  long long m = x / 153 + 1;
  long long dd = (x % 153) / 5 + 1;
  month = std::int16_t(m < 11 ? m + 2 : m - 10);
  day = std::int16_t(dd);
  year = std::int16_t(100 * y + j + m / 11);
  return FormatDate(month, day, int(100 * y + j + m / 11));
}

std::string Julian2Date(std::int32_t dayNumber) {
  std::int16_t m, d, y;
  return Julian2Date(dayNumber, m, d, y);
}

std::string FormatDate(int month, int day, int year) {
  return LastDigits(month, 2) + "-" + LastDigits(day, 2) + "-" + LastDigits(year, 4);
}

void SplitDate(std::string_view dateText, std::int16_t& month, std::int16_t& day,
               std::int16_t& year) {
  month = PieceValue(dateText, 0, 2);
  day = PieceValue(dateText, 3, 2);
  // The year is the text's last four characters, so "1-5-1990" still reads
  // 1990 and is refused as an invalid date rather than as a year below 1583.
  std::size_t from = dateText.size() > 4 ? dateText.size() - 4 : 0;
  year = PieceValue(dateText, from, 4);
}

DateCheck CheckDate(std::string_view dateText) {
  DateCheck check;
  std::int16_t month, day, year;
  SplitDate(dateText, month, day, year);
  if (year < LOWEST_YEAR) {
    check.yearTooLow = true;
    year = LOWEST_YEAR;
  }
  check.valid = Julian2Date(DayNumber(month, day, year)) == dateText;
  if (!check.valid && year != LOWEST_YEAR)
    check.invalidMessage = std::string(dateText) + INVALID_DATE_SUFFIX;
  return check;
}

bool IsValidDate(std::string_view dateText) {
  DateCheck check = CheckDate(dateText);
  if (check.yearTooLow) app::ShowMessage(YEAR_TOO_LOW_MESSAGE);
  if (!check.invalidMessage.empty()) {
    app::Beep();
    app::ShowMessage(check.invalidMessage);
  }
  return check.valid;
}

}  // namespace app
