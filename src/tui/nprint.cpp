// Picture formatting of numbers, as the printed reports and the screens that
// mimic them use it.
#include <cmath>
#include <cstdio>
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
std::string Digits(double value, int decimals, bool leadingZero) {
  // A tiny relative nudge keeps decimal halves that binary cannot hold
  // exactly (2.675 is 2.67499999...) rounding the way they read.
  const long double scaled = std::fabs(value) * std::pow(10.0L, decimals) * (1.0L + 1e-15L);
  const long double whole = std::floor(scaled + 0.5L);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.0Lf", whole);
  std::string d = buf;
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
