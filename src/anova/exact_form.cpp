#include "anova/exact_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kov::anova {
namespace {

// Number of decimal digits of a positive integer.
int digitCount(const BigInt& n) { return static_cast<int>(n.str().size()); }

// 10^e as a fraction, e of either sign.
Exact tenTo(int e) { return e >= 0 ? Exact(powerOfTen(e)) : Exact(BigInt(1), powerOfTen(-e)); }

RoundedDigits fromInteger(BigInt m, int exponent, int significant, bool negative) {
  // m has `significant` digits, or one more when rounding carried.
  if (digitCount(m) > significant) {
    m /= 10;
    ++exponent;
  }
  RoundedDigits out;
  out.digits = m.str();
  out.exponent = exponent;
  out.negative = negative;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace

RoundedDigits roundedDigits(const Exact& value, int significant) {
  if (value == 0) return {"0", 0, false};
  const bool negative = value < 0;
  const Exact r = negative ? Exact(-value) : value;
  // The power of ten of the first digit: from the digit counts, then made
  // exact by comparison.
  int e = digitCount(boost::multiprecision::numerator(r)) - digitCount(boost::multiprecision::denominator(r));
  while (tenTo(e) > r) --e;
  while (tenTo(e + 1) <= r) ++e;
  // Half away from zero: floor(r * 10^(s-1-e) + 1/2).
  const Exact scaled = r * tenTo(significant - 1 - e) + Exact(1, 2);
  const BigInt m = boost::multiprecision::numerator(scaled) / boost::multiprecision::denominator(scaled);
  return fromInteger(m, e, significant, negative);
}

RoundedDigits roundedRootDigits(const Exact& value, int significant) {
  if (value <= 0) return {"0", 0, false};
  // The root's first digit: 10^e <= sqrt(r) < 10^(e+1), that is
  // 10^2e <= r < 10^(2e+2).
  int e =
      (digitCount(boost::multiprecision::numerator(value)) - digitCount(boost::multiprecision::denominator(value))) / 2;
  while (tenTo(2 * e) > value) --e;
  while (tenTo(2 * e + 2) <= value) ++e;
  // floor(sqrt(r) * 10^k + 1/2) = floor((floor(sqrt(4 r 10^2k)) + 1) / 2).
  const int k = significant - 1 - e;
  const Exact x = 4 * value * tenTo(2 * k);
  const BigInt whole = boost::multiprecision::numerator(x) / boost::multiprecision::denominator(x);
  const BigInt m = (boost::multiprecision::sqrt(whole) + 1) / 2;
  return fromInteger(m, e, significant, false);
}

Exact squareRootOf(const Exact& square) {
  const RoundedDigits d = roundedRootDigits(square, 17);
  return Exact(BigInt(d.digits)) * tenTo(d.exponent - static_cast<int>(d.digits.size()) + 1);
}

std::string fixedForm(const RoundedDigits& d) {
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (d.exponent + 1 >= n) {
    out += d.digits + std::string(static_cast<size_t>(d.exponent + 1 - n), '0');
  } else {
    out += d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
  }
  return out;
}

std::string scientificForm(const RoundedDigits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out + exponent;
}

std::string columnForm(const RoundedDigits& d, size_t width) {
  std::string fixed = fixedForm(d);
  // Fixed notation only while every digit it shows is one of the
  // significant ones or a zero the size needs: not 1234567000000000000000.
  if (fixed.size() < width && d.exponent < 15) return fixed;
  return scientificForm(d);
}

std::string decimalsForm(const Exact& value, int decimals, size_t width) {
  const bool negative = value < 0;
  const Exact scaled = (negative ? Exact(-value) : value) * tenTo(decimals) + Exact(1, 2);
  const BigInt m = boost::multiprecision::numerator(scaled) / boost::multiprecision::denominator(scaled);
  std::string digits = m.str();
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  std::string fixed = (negative && m != 0 ? "-" : "") + digits;
  if (decimals > 0) fixed.insert(fixed.size() - static_cast<size_t>(decimals), ".");
  if (fixed.size() < width) return fixed;
  // d.E+nn is six characters besides the digits, a sign and a third
  // exponent digit one more each.
  const RoundedDigits first = roundedDigits(value, 1);
  const int room = static_cast<int>(width) - 1 - 6 - (negative ? 1 : 0) - (std::abs(first.exponent) >= 100 ? 1 : 0);
  const int significant = std::max(1, std::min(room, digitCount(m)));
  return scientificForm(roundedDigits(value, significant));
}

std::string probabilityForm(double p) {
  if (std::isnan(p)) return "";
  if (p < 0.0001) return "<.0001";
  char text[16];
  // Four decimals, half up, from the double itself.
  std::snprintf(text, sizeof text, "%.4f", std::floor(p * 10000 + 0.5) / 10000);
  return text;
}

}  // namespace kov::anova
