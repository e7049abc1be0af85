// Number texts: how integers and single-precision values read on screen and
// paper when they are not formatted through a picture.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tui.h"

namespace tui {

std::string NumberText(int value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

std::string NumberText(float value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == 0) return " 0";
  // Seven significant digits of the single, as mantissa digits and exponent.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(double(value)));
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  if (exponent >= 7 || exponent < -7) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + text + exp;
  }
  const int intDigits = exponent + 1;  // digits before the point; <= 0 below 1
  std::string text;
  if (intDigits <= 0) {
    text = "." + std::string(-intDigits, '0') + digits;
  } else if (int(digits.size()) <= intDigits) {
    text = digits + std::string(intDigits - digits.size(), '0');
  } else {
    text = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
  }
  return sign + text;
}

}  // namespace tui
