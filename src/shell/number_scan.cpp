#include "shell/number_scan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "shell/single_range.h"

namespace kov {
namespace {

bool ignorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipIgnorable(std::string_view t, size_t i) {
  while (i < t.size() && ignorable(t[i])) ++i;
  return i;
}

bool isRadixDigit(char c, int radix) {
  if (radix == 16) return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  return c >= '0' && c <= '7';
}

// The digits of a whole number in `radix` from i on, into `token`.
void readRadixDigits(std::string_view t, size_t i, NumberToken& token) {
  for (;; ++i) {
    i = skipIgnorable(t, i);
    if (i >= t.size() || !isRadixDigit(t[i], token.radix)) break;
    token.digits += t[i];
    token.end = i + 1;
  }
}

// The range is that of this program's single-precision numbers (about
// 1.7E+38), the one every later calculation is held in; the value is first
// rounded to single precision.
ScannedNumber fromDouble(double v, size_t end) {
  ScannedNumber out;
  out.end = end;
  const double max = kLargestSingle;
  if (std::isinf(v) || std::fabs(v) > std::numeric_limits<float>::max() ||
      std::fabs(static_cast<float>(v)) > kLargestSingle) {
    out.overflow = true;
    out.value = static_cast<float>(v < 0 ? -max : max);
  } else {
    out.value = static_cast<float>(v);
  }
  return out;
}

}  // namespace

// from_chars rounds exactly as strtod does and is much quicker; a
// text beyond the double range (where from_chars gives no value) goes to
// strtod for its infinity or its underflow.
double nearestDouble(const std::string& number) {
  const char* first = number.data();
  const char* last = first + number.size();
  double value = 0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec == std::errc() && r.ptr == last) return value;
  return std::strtod(number.c_str(), nullptr);
}

NumberToken readNumberToken(std::string_view t) {
  NumberToken token;
  size_t i = skipIgnorable(t, 0);
  if (i < t.size() && t[i] == '&') {
    token.radix = 8;
    token.end = i + 1;
    size_t j = skipIgnorable(t, i + 1);
    if (j < t.size() && (t[j] == 'H' || t[j] == 'h' || t[j] == 'O' || t[j] == 'o')) {
      if (t[j] == 'H' || t[j] == 'h') token.radix = 16;
      token.end = ++j;
    }
    readRadixDigits(t, j, token);
    return token;
  }
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    token.negative = t[i] == '-';
    token.end = ++i;
  }
  bool point = false;
  for (;; ++i) {
    i = skipIgnorable(t, i);
    if (i >= t.size()) break;
    if (isDigit(t[i])) {
      token.digits += t[i];
      if (point) ++token.decimals;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    token.end = i + 1;
  }
  if (token.digits.empty()) return token;
  // An exponent: E or D, an optional sign, digits (none reads as 0).
  size_t j = skipIgnorable(t, i);
  if (j < t.size() && (t[j] == 'E' || t[j] == 'e' || t[j] == 'D' || t[j] == 'd')) {
    token.end = ++j;
    j = skipIgnorable(t, j);
    bool minus = false;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) {
      minus = t[j] == '-';
      token.end = ++j;
    }
    for (;; ++j) {
      j = skipIgnorable(t, j);
      if (j >= t.size() || !isDigit(t[j])) break;
      // Past every range: kept just beyond it, never wrapped round.
      if (token.exponent < 100000) token.exponent = token.exponent * 10 + (t[j] - '0');
      token.end = j + 1;
    }
    if (minus) token.exponent = -token.exponent;
  }
  return token;
}

ScannedNumber scanNumber(std::string_view t) {
  const NumberToken token = readNumberToken(t);
  if (token.radix != 10) {
    // A whole number in that base, as large as its digits say (&HFFFF is
    // 65535); like any other number it overflows only beyond the
    // single-precision range. Once past the range it stays there: inf
    // times the radix is inf.
    double value = 0;
    for (char c : token.digits) value = value * token.radix + digitValue(c);
    return fromDouble(value, token.end);
  }
  if (token.digits.empty()) {
    ScannedNumber none;  // a lone sign or point reads as 0
    none.end = token.end;
    return none;
  }
  std::string number = token.negative ? "-" : "";
  number += token.digits;
  number += 'e';
  number += std::to_string(token.exponent - token.decimals);
  return fromDouble(nearestDouble(number), token.end);
}

}  // namespace kov
