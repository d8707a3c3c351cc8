#include "anova/exact_number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "shell/number_scan.h"

namespace kov::anova {
namespace {

bool ignorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

size_t skipIgnorable(std::string_view t, size_t i) {
  while (i < t.size() && ignorable(t[i])) ++i;
  return i;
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
  const NumberToken token = readNumberToken(t);
  if (found) *found = !token.digits.empty();
  if (end) *end = token.digits.empty() ? 0 : skipIgnorable(t, token.end);
  ExactDecimal out;
  if (token.radix != 10) {
    for (char c : token.digits) out.digits = out.digits * token.radix + digitValue(c);
    out.approx = out.digits.convert_to<double>();
    return out;
  }
  const size_t first = token.digits.find_first_not_of('0');
  if (first == std::string::npos) return out;  // zero, however it is written
  std::string_view digits = std::string_view(token.digits).substr(first);
  // Trailing zeros are a power of ten, so that 1.50 and 1.5 are the same.
  size_t kept = digits.size();
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  const long exponent = token.exponent + static_cast<long>(digits.size() - kept) - token.decimals;
  digits = digits.substr(0, kept);
  out.digits = integerOf(digits);
  if (token.negative) out.digits = -out.digits;
  out.exponent = static_cast<int>(exponent);
  out.approx = nearestDouble((token.negative ? "-" : "") + std::string(digits) + "e" + std::to_string(exponent));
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

namespace {

// The integer's first 17 digits carry every bit of a double.
double logOfInteger(const BigInt& n) {
  const std::string digits = n.str();
  if (digits.size() <= 300) return std::log(n.convert_to<double>());
  return std::log(std::stod(digits.substr(0, 17))) + static_cast<double>(digits.size() - 17) * std::log(10.0);
}

}  // namespace

double logOf(const Exact& value) {
  return logOfInteger(boost::multiprecision::numerator(value)) -
         logOfInteger(boost::multiprecision::denominator(value));
}

}  // namespace kov::anova
