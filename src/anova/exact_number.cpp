#include "anova/exact_number.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace kov::anova {
namespace {

bool ignorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

size_t skipIgnorable(std::string_view t, size_t i) {
  while (i < t.size() && ignorable(t[i])) ++i;
  return i;
}

double nearestDouble(const std::string& number) {
  const char* first = number.data();
  const char* last = first + number.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec == std::errc() && r.ptr == last) return value;
  return std::strtod(number.c_str(), nullptr);
}

// The digits as an integer: up to 18 digits in one machine word, the rest
// appended nine at a time.
BigInt integerOf(std::string_view digits) {
  BigInt value = 0;
  size_t i = 0;
  const size_t first = digits.size() % 9 == 0 ? std::min<size_t>(digits.size(), 18) : digits.size() % 9;
  unsigned long long chunk = 0;
  for (; i < first; ++i) chunk = chunk * 10 + static_cast<unsigned>(digits[i] - '0');
  value = chunk;
  while (i < digits.size()) {
    chunk = 0;
    for (size_t end = i + 9; i < end; ++i) chunk = chunk * 10 + static_cast<unsigned>(digits[i] - '0');
    value = value * 1000000000u + chunk;
  }
  return value;
}

ExactDecimal radixNumber(std::string_view t, size_t i, int radix, bool* found, size_t* end) {
  ExactDecimal out;
  bool any = false;
  for (;; ++i) {
    i = skipIgnorable(t, i);
    if (i >= t.size()) break;
    const char c = t[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    if (digit >= radix) break;
    out.digits = out.digits * radix + digit;
    any = true;
  }
  out.approx = out.digits.convert_to<double>();
  if (found) *found = any;
  if (end) *end = i;
  return out;
}

}  // namespace

BigInt powerOfTen(int n) {
  static const std::vector<BigInt> small = [] {
    std::vector<BigInt> p(40);
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  if (n < static_cast<int>(small.size())) return small[static_cast<size_t>(n)];
  return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(n));
}

ExactDecimal decimalFromText(std::string_view t, bool* found, size_t* end) {
  if (found) *found = false;
  if (end) *end = 0;
  size_t i = skipIgnorable(t, 0);
  if (i < t.size() && t[i] == '&') {
    const size_t j = skipIgnorable(t, i + 1);
    if (j < t.size() && (t[j] == 'H' || t[j] == 'h')) return radixNumber(t, j + 1, 16, found, end);
    if (j < t.size() && (t[j] == 'O' || t[j] == 'o')) return radixNumber(t, j + 1, 8, found, end);
    return radixNumber(t, j, 8, found, end);
  }
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  std::string digits;  // without leading zeros
  int decimals = 0;
  bool anyDigit = false, point = false;
  for (;; ++i) {
    i = skipIgnorable(t, i);
    if (i >= t.size()) break;
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (point) ++decimals;
      if (c != '0' || !digits.empty()) digits += c;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  ExactDecimal out;
  if (!anyDigit) return out;
  if (found) *found = true;
  if (end) *end = i;
  long exponent = 0;
  size_t j = skipIgnorable(t, i);
  if (j < t.size() && (t[j] == 'E' || t[j] == 'e' || t[j] == 'D' || t[j] == 'd')) {
    size_t k = skipIgnorable(t, j + 1);
    bool minus = false;
    if (k < t.size() && (t[k] == '-' || t[k] == '+')) minus = t[k++] == '-';
    for (;; ++k) {
      k = skipIgnorable(t, k);
      if (k >= t.size() || t[k] < '0' || t[k] > '9') break;
      // Past any exponent this front end holds: kept just beyond it, so
      // that the value is refused, not wrapped round.
      if (exponent < 100000) exponent = exponent * 10 + (t[k] - '0');
    }
    if (minus) exponent = -exponent;
    if (end) *end = k;
  }
  if (digits.empty()) return out;  // zero, however it is written
  // Trailing zeros are a power of ten, so that 1.50 and 1.5 are the same.
  size_t kept = digits.size();
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  exponent += static_cast<long>(digits.size() - kept) - decimals;
  digits.resize(kept);
  out.digits = integerOf(digits);
  if (negative) out.digits = -out.digits;
  out.exponent = static_cast<int>(exponent);
  out.approx = nearestDouble((negative ? "-" : "") + digits + "e" + std::to_string(exponent));
  return out;
}

ExactDecimal decimalFromDouble(double value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  ExactDecimal out = decimalFromText(std::string_view(text, static_cast<size_t>(r.ptr - text)));
  out.approx = value;
  return out;
}

Exact exactOf(const ExactDecimal& n) {
  if (n.exponent >= 0) return Exact(n.digits * powerOfTen(n.exponent));
  return Exact(n.digits, powerOfTen(-n.exponent));
}

double toDouble(const Exact& value) { return value.convert_to<double>(); }

}  // namespace kov::anova
