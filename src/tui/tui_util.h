// Toolkit operations, util group (included by tui.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

using Attr = std::uint8_t;

// ---- number texts (doubcvt) ----

// An integer as its decimal digits, with a leading blank when it is not
// negative and "-" when it is: 12 -> " 12", -3 -> "-3".
std::string NumberText(int value);
// A single-precision value with up to 7 significant digits, the same leading
// blank or "-", no zero before the point of a value below 1, no trailing zeros
// and no point for a whole value: 7/3 -> " 2.333333", 0.75 -> " .75", 4 -> " 4".
// Magnitudes of 1E+07 and more (and below 1E-07) are written with an exponent,
// " 1.234568E+07", so the text never claims digits the value does not hold.
std::string NumberText(float value);

// ---- picture formatting (nprint) ----

// One value for a picture field: a number for "#" fields, a text for "!".
struct PictureValue {
  PictureValue(double v) : number(v) {}
  PictureValue(int v) : number(v) {}
  PictureValue(long v) : number(double(v)) {}
  PictureValue(const char* t) : isText(true), text(t) {}
  PictureValue(std::string_view t) : isText(true), text(t) {}
  PictureValue(const std::string& t) : isText(true), text(t) {}
  bool isText = false;
  double number = 0;
  std::string text;
};

// Picture rules of the printed reports. "#" is a digit position and "." (when
// a "#" follows it) the decimal point of a numeric field; each field takes the
// next value, right-aligned and padded with blanks on the left, rounded (half
// away from zero) to the field's decimals, with a zero before the point when
// the field has a digit position there, and a minus sign taking one position.
// A value that does not fit is written in full with "%" in front ("%1234" for
// 1234 in "###"). "!" takes the first character of a text value. Every other
// character stands as it is. Output stops at the first field left without a
// value, so the characters after the last field follow the last value; with
// more values than fields the picture starts again.
std::string FormatPicture(std::string_view picture, const std::vector<PictureValue>& values);
// The same with one numeric value.
std::string FormatNumber(std::string_view picture, double value);
// PrintAt of FormatNumber(picture, value) in the current window.
void PrintNumber(int row, int col, Attr attr, std::string_view picture, double value);

// ---- sounds ----

// The standard beep (the terminal bell).
void Beep();
// A tone of `hz` for `ms` milliseconds (the speaker where the console offers
// one, otherwise a rate-limited bell).
void Tone(int hz, int ms);

// ---- calendar pop-up (calander) ----

// Leap year of the Gregorian calendar.
bool IsLeapYear(int year);
// Days in month 1..12 of a year.
int DaysInMonth(int month, int year);
// "January" .. "December".
std::string MonthName(int month);
// Weekday (0 = Sunday) of the first of a month; years before 1899 count as 1899.
int FirstWeekday(int month, int year);
// The day grid of a month as the calendar window shows it: 5-character cells,
// one blank cell per weekday before the first, then each day right-aligned in
// the cell's second and third characters. Week k is characters 35k+1..35k+34.
std::string CalendarGrid(int month, int year);
// Opens an 11 x 38 calendar window for month/year and leaves it open and
// current; the caller closes it. A non-zero day blinks. A blinking `attr`
// loses its blink bit.
void PopupCalendar(int row, int col, int month, int day, int year, Attr attr, int borderStyle,
                   int shadowPos, int openEffect);
// The chosen day's attribute in a calendar of attribute `attr`: blinking, in
// a colour of its own (bright white on red).
Attr CalendarDayAttr(Attr attr);

// ---- code page 437 and Unicode (cp437) ----

// The character a code page 437 byte stands for in a trip log's text: codes
// 1-31 and 127 as the glyphs DOS shows for them, 255 as the no-break space,
// and 0 (a field nobody typed into) as a blank.
char32_t Cp437ToUnicode(std::uint8_t ch);
// The byte for a character, or false when code page 437 has no byte for it
// (the inverse of Cp437ToUnicode; a blank gives 32, never 0).
bool Cp437FromUnicode(char32_t cp, std::uint8_t& ch);
// A letter in capitals or in small letters, by code page 437: besides A-Z
// the accented letters that have both forms in it (é É, ü Ü, ñ Ñ, ç Ç, ä Ä,
// å Å, æ Æ, ö Ö). Any other character, and an accented letter whose other
// form the code page lacks (à, ê, ...), stays as it is.
char Cp437Upper(char ch);
char Cp437Lower(char ch);

}  // namespace tui
