// Picture formatting of numbers, as the printed reports and the screens that
// mimic them use it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tui.h"

namespace tui {
namespace {

// A numeric field: `width` positions in all, `decimals` of them after the point.
struct Field {
  int width = 0;
  int decimals = 0;
  int intPositions = 0;
  bool point = false;
};

// Recognises a numeric field starting at `i`: "#" runs with at most one "."
// that a "#" follows. Returns the characters taken (0 = no field here).
std::size_t ScanField(std::string_view p, std::size_t i, Field& f) {
  f = {};
  std::size_t j = i;
  while (j < p.size() && p[j] == '#') ++j, ++f.intPositions;
  if (j + 1 < p.size() && p[j] == '.' && p[j + 1] == '#') {
    f.point = true;
    ++j;
    while (j < p.size() && p[j] == '#') ++j, ++f.decimals;
  }
  if (f.intPositions == 0 && !f.point) return 0;
  f.width = int(j - i);
  return j - i;
}

// The digits of |value| rounded to `decimals`, half away from zero, with the
// point in place; `leadingZero` puts "0" before the point of a value below 1.
// The rounding starts from the value's first 15 significant digits, all that
// a double holds for certain: decimal halves that binary cannot hold exactly
// (2.675 is 2.67499999...) round the way they read, and the digits of a large
// value stay its own at any number of decimals.
std::string Digits(double value, int decimals, bool leadingZero) {
  constexpr int SIGNIFICANT = 15;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", SIGNIFICANT - 1, std::fabs(value));
  std::string mantissa = std::string(1, buf[0]) + std::string(buf + 2, SIGNIFICANT - 1);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  // The whole part of |value| x 10^decimals takes the first `keep` digits.
  const long long keep = (long long)exponent + 1 + decimals;
  std::string d;
  if (keep <= 0) {
    d = keep == 0 && mantissa[0] >= '5' ? "1" : "0";
  } else if (keep >= SIGNIFICANT) {
    d = mantissa + std::string(std::size_t(keep - SIGNIFICANT), '0');
  } else {
    d = mantissa.substr(0, std::size_t(keep));
    if (mantissa[std::size_t(keep)] >= '5') {
      std::size_t i = d.size();
      while (i > 0 && d[i - 1] == '9') d[--i] = '0';
      if (i == 0)
        d.insert(0, "1");
      else
        ++d[i - 1];
    }
  }
  const std::size_t nonZero = d.find_first_not_of('0');
  d.erase(0, nonZero == std::string::npos ? d.size() - 1 : nonZero);
  if (decimals == 0) return d;
  if (int(d.size()) <= decimals) d.insert(0, std::string(decimals + 1 - d.size(), '0'));
  std::string text = d.substr(0, d.size() - decimals);
  if (text == "0" && !leadingZero) text.clear();
  return text + "." + d.substr(d.size() - decimals);
}

std::string FormatField(const Field& f, double value) {
  if (!std::isfinite(value)) return "%" + std::string(std::isnan(value) ? "NaN" : "Inf");
  std::string text = Digits(value, f.decimals, f.intPositions > 0);
  // A value that rounds to zero prints without a sign.
  const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
  if (negative) text.insert(0, "-");
  if (int(text.size()) > f.width && negative && text.compare(0, 3, "-0.") == 0)
    text.erase(1, 1);  // "-.50" fits where "-0.50" does not
  if (int(text.size()) > f.width) return "%" + text;
  return std::string(f.width - text.size(), ' ') + text;
}

}  // namespace

std::string FormatPicture(std::string_view picture, const std::vector<PictureValue>& values) {
  std::string out;
  std::size_t next = 0;
  bool anyField = false;
  std::size_t i = 0;
  while (true) {
    if (i == picture.size()) {
      // More values than fields: the picture starts again, as long as it has
      // a field to give them.
      if (!anyField || next >= values.size()) break;
      i = 0;
    }
    Field f;
    if (std::size_t n = ScanField(picture, i, f)) {
      anyField = true;
      if (next >= values.size()) break;
      const PictureValue& v = values[next++];
      out += v.isText ? "%" + v.text : FormatField(f, v.number);
      i += n;
    } else if (picture[i] == '!') {
      anyField = true;
      if (next >= values.size()) break;
      const PictureValue& v = values[next++];
      out += v.isText && !v.text.empty() ? v.text[0] : ' ';
      ++i;
    } else {
      out += picture[i++];
    }
  }
  return out;
}

std::string FormatNumber(std::string_view picture, double value) {
  return FormatPicture(picture, {value});
}

void PrintNumber(int row, int col, Attr attr, std::string_view picture, double value) {
  PrintAt(row, col, attr, FormatNumber(picture, value));
}

}  // namespace tui
