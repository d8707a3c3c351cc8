#include "shell/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kov {
namespace {

// The decimal digits of |value| rounded half up to 7 significant digits,
// trailing zeros dropped, and the decimal exponent of the first digit.
struct Digits {
  std::string digits;  // at least one digit, no trailing zeros (except "0")
  int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent+1)
};

Digits sevenDigits(float value) {
  double v = std::fabs(static_cast<double>(value));
  if (v == 0) return {"0", 0};
  // The float's exact binary value, written out far enough to round half up
  // on its true expansion.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.30e", v);
  std::string mantissa;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa += *p;
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  std::string kept = mantissa.substr(0, 7);
  if (mantissa[7] >= '5') {
    int i = 6;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept = "1000000";
      ++exponent;
    } else {
      ++kept[i];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

}  // namespace

std::string generalNumberForm(float value) {
  std::string out = (value < 0 && !(value == 0)) ? "-" : " ";
  Digits d = sevenDigits(value);
  int integerDigits = d.exponent + 1;                        // digits before the point
  int lastDecimal = static_cast<int>(d.digits.size()) - integerDigits;  // places after the point
  if (d.digits == "0") {
    out += "0";
  } else if (integerDigits <= 7 && lastDecimal <= 7) {
    if (integerDigits <= 0) {
      out += ".";
      out.append(static_cast<size_t>(-integerDigits), '0');
      out += d.digits;
    } else if (lastDecimal <= 0) {
      out += d.digits;
      out.append(static_cast<size_t>(-lastDecimal), '0');
    } else {
      out += d.digits.substr(0, static_cast<size_t>(integerDigits));
      out += ".";
      out += d.digits.substr(static_cast<size_t>(integerDigits));
    }
  } else {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += ".";
      out += d.digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out += exp;
  }
  out += " ";
  return out;
}

std::string generalNumberForm(long value) {
  if (value >= -9999999 && value <= 9999999) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
  }
  return generalNumberForm(static_cast<float>(value));
}

}  // namespace kov
