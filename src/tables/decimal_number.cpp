#include "tables/decimal_number.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "shell/number_scan.h"

namespace kov {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent beyond this is far outside every range, and stays in a long.
constexpr long kExponentLimit = 1000000;

// Each byte of w that is not a digit, marked by a bit in it: a byte is a
// digit when its high nibble is 3 and it stays so with 6 added to its low
// seven bits (no carry can cross into the next byte), so every mark is
// exact, not only the lowest.
uint64_t notDigits(uint64_t w) {
  constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
  constexpr uint64_t kThrees = 0x3030303030303030u;
  return ((w & kHighNibbles) ^ kThrees) |
         ((((w & 0x7F7F7F7F7F7F7F7Fu) + 0x0606060606060606u) & kHighNibbles) ^ kThrees);
}

// The end of the run of digits from p in the cell [cell, end): eight bytes
// at a step, since the cells of a table are mostly long runs of digits, and
// the last few bytes of a cell of eight or more as its last eight, the
// marks of those before p shifted out.
inline const char* digitsEnd(const char* cell, const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t w;
    for (; end - p >= 8; p += 8) {
      std::memcpy(&w, p, 8);
      if (const uint64_t marks = notDigits(w)) return p + std::countr_zero(marks) / 8;
    }
    if (p != end && end - cell >= 8) {
      std::memcpy(&w, end - 8, 8);
      const uint64_t marks = notDigits(w) >> (8 * (8 - (end - p)));
      return marks ? p + std::countr_zero(marks) / 8 : end;
    }
  }
  while (p != end && isDigit(*p)) ++p;
  return p;
}

}  // namespace

bool viewDecimal(std::string_view t, DecimalView& n) {
  const char* p = t.data();
  const char* end = p + t.size();
  n = DecimalView{};
  const bool plus = p != end && *p == '+';
  if (p != end && (*p == '+' || *p == '-')) n.negative = *p++ == '-';
  const char* whole = p;
  p = digitsEnd(t.data(), p, end);
  const char* wholeEnd = p;
  const char* fraction = p;
  if (p != end && *p == '.') {
    fraction = ++p;
    p = digitsEnd(t.data(), p, end);
  }
  const char* fractionEnd = p;
  if (wholeEnd == whole && fractionEnd == fraction) return false;
  const bool point = fraction != wholeEnd;
  // Most cells are digits with a fraction that ends in a nonzero digit
  // once its trailing zeros are dropped, or a whole number that ends in
  // one, and no zero leads either: seen without the steps below, the
  // shortest form the text up to the fraction's trailing zeros.
  if (p == end && !plus && whole != wholeEnd && *whole != '0') {
    const char* tailEnd = fractionEnd;
    while (tailEnd != fraction && tailEnd[-1] == '0') --tailEnd;
    if (point ? tailEnd != fraction : wholeEnd[-1] != '0') {
      n.head = std::string_view(whole, static_cast<size_t>(wholeEnd - whole));
      n.tail = std::string_view(fraction, static_cast<size_t>(tailEnd - fraction));
      n.pointAt = wholeEnd - whole;
      n.shortest = t.substr(0, static_cast<size_t>(tailEnd - t.data()));
      return true;
    }
  }
  long exponent = 0;
  const bool exponentWritten = p != end && (*p == 'e' || *p == 'E');
  if (exponentWritten) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    const char* from = p;
    for (; p != end && isDigit(*p); ++p)
      if (exponent < kExponentLimit) exponent = exponent * 10 + (*p - '0');
    if (p == from) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (p != end) return false;
  // The text is its own shortest form when nothing in it would be dropped
  // or moved: no plus, exponent or zero before the point, no zero ending
  // the fraction, a point only before digits.
  const bool tidy = !plus && !exponentWritten && (whole == wholeEnd || *whole != '0') &&
                    (!point || (fraction != fractionEnd && fractionEnd[-1] != '0')) && (whole != wholeEnd || point);
  while (whole != wholeEnd && *whole == '0') ++whole;
  while (fractionEnd != fraction && fractionEnd[-1] == '0') --fractionEnd;
  if (whole != wholeEnd) {
    n.pointAt = (wholeEnd - whole) + exponent;
    if (fraction == fractionEnd)
      while (wholeEnd[-1] == '0') --wholeEnd;  // stops at the first digit, which is not 0
    n.head = std::string_view(whole, static_cast<size_t>(wholeEnd - whole));
    n.tail = std::string_view(fraction, static_cast<size_t>(fractionEnd - fraction));
    // An integer keeps its zeros while eight or fewer pad it.
    if (tidy && (point || n.pointAt - static_cast<long>(n.head.size()) <= 8)) n.shortest = t;
  } else {
    const char* first = fraction;
    while (first != fractionEnd && *first == '0') ++first;
    if (first == fractionEnd) {  // zero, whatever its sign and exponent
      n = DecimalView{};
      return true;
    }
    n.pointAt = -(first - fraction) + exponent;
    n.head = std::string_view(first, static_cast<size_t>(fractionEnd - first));
    if (tidy && first - fraction <= 8) n.shortest = t;
  }
  return true;
}

std::optional<DecimalView> viewDecimal(std::string_view t) {
  DecimalView n;
  if (!viewDecimal(t, n)) return std::nullopt;
  return n;
}

DecimalNumber DecimalView::number() const {
  DecimalNumber n;
  if (head.empty()) return n;
  n.negative = negative;
  n.digits.reserve(head.size() + tail.size());
  n.digits.append(head).append(tail);
  n.pointAt = pointAt;
  return n;
}

std::optional<DecimalNumber> parseDecimal(std::string_view t) {
  std::optional<DecimalView> view = viewDecimal(t);
  if (!view) return std::nullopt;
  return view->number();
}

std::string decimalText(const DecimalNumber& n) {
  std::string out;
  appendDecimalText(out, n);
  return out;
}

void appendDecimalText(std::string& out, const DecimalNumber& n) {
  if (n.digits.empty()) {
    out += '0';
    return;
  }
  constexpr long kMostPaddingZeros = 8;
  const long count = static_cast<long>(n.digits.size());
  if (n.negative) out += '-';
  if (n.pointAt >= count && n.pointAt - count <= kMostPaddingZeros) {
    out += n.digits;
    out.append(static_cast<size_t>(n.pointAt - count), '0');
  } else if (n.pointAt > 0 && n.pointAt < count) {
    out.append(n.digits, 0, static_cast<size_t>(n.pointAt));
    out += '.';
    out.append(n.digits, static_cast<size_t>(n.pointAt));
  } else if (n.pointAt <= 0 && -n.pointAt <= kMostPaddingZeros) {
    out += '.';
    out.append(static_cast<size_t>(-n.pointAt), '0');
    out += n.digits;
  } else {
    out += n.digits[0];
    if (count > 1) out += "." + n.digits.substr(1);
    const long exponent = n.pointAt - 1;
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (e.size() < 2) e.insert(0, "0");
    out += (exponent < 0 ? "E-" : "E+") + e;
  }
}

void appendDecimalText(std::string& out, const DecimalView& n) {
  // The export's values are mostly their own shortest form.
  if (!n.shortest.empty()) {
    out.append(n.shortest);
    return;
  }
  const size_t at = out.size();
  out.resize(at + n.mostTextBytes());
  out.resize(static_cast<size_t>(writeOtherDecimalText(out.data() + at, n) - out.data()));
}

char* writeOtherDecimalText(char* out, const DecimalView& n) {
  auto copy = [&](const char* from, size_t size) {
    std::memcpy(out, from, size);
    out += size;
  };
  // The forms of the DecimalNumber's text above, the digits copied from
  // where they stand.
  constexpr long kMostPaddingZeros = 8;
  const long count = static_cast<long>(n.significantDigits());
  if (count == 0) {
    *out++ = '0';
    return out;
  }
  const long h = static_cast<long>(n.head.size());
  auto digits = [&](long from, long to) {  // digits [from, to) of head then tail
    if (from < h) copy(n.head.data() + from, static_cast<size_t>(std::min(to, h) - from));
    if (to > h) copy(n.tail.data() + (std::max(from, h) - h), static_cast<size_t>(to - std::max(from, h)));
  };
  auto zeros = [&](long many) {
    std::memset(out, '0', static_cast<size_t>(many));
    out += many;
  };
  if (n.negative) *out++ = '-';
  if (n.pointAt >= count && n.pointAt - count <= kMostPaddingZeros) {
    digits(0, count);
    zeros(n.pointAt - count);
  } else if (n.pointAt > 0 && n.pointAt < count) {
    digits(0, n.pointAt);
    *out++ = '.';
    digits(n.pointAt, count);
  } else if (n.pointAt <= 0 && -n.pointAt <= kMostPaddingZeros) {
    *out++ = '.';
    zeros(-n.pointAt);
    digits(0, count);
  } else {
    digits(0, 1);
    if (count > 1) {
      *out++ = '.';
      digits(1, count);
    }
    const long exponent = n.pointAt - 1;
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const long size = exponent < 0 ? -exponent : exponent;
    if (size < 10) *out++ = '0';
    out = std::to_chars(out, out + 8, size).ptr;
  }
  return out;
}

bool beyondKovRange(const DecimalNumber& n) {
  // Below 1E+38 every value is in range; only the few near the limit need
  // the reader's own test.
  if (n.digits.empty() || n.pointAt < 39) return false;
  if (n.pointAt > 39) return true;
  return scanNumber(decimalText(n)).overflow;
}

namespace {

// The whole number of `digits` (no leading zero) with the point after
// `pointAt` of them, when it has no digit after the point and lies in
// [low, high]. None of ours has more than 18 digits, so a long holds it.
bool wholeNumberOfDigits(std::string_view digits, long pointAt, bool negative, long low, long high, long& value) {
  const long count = static_cast<long>(digits.size());
  if (count == 0) {
    value = 0;
    return low <= 0 && 0 <= high;
  }
  if (pointAt < count || pointAt > 18) return false;
  long v = 0;
  for (long i = 0; i < pointAt; ++i) v = v * 10 + (i < count ? digits[static_cast<size_t>(i)] - '0' : 0);
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}

}  // namespace

bool wholeNumberIn(const DecimalView& n, long low, long high, long& value) {
  // The tail holds digits of the fraction, never all zeros: not a whole number.
  if (!n.tail.empty()) return false;
  return wholeNumberOfDigits(n.head, n.pointAt, n.negative, low, high, value);
}

bool wholeNumberIn(const DecimalNumber& n, long low, long high, long& value) {
  return wholeNumberOfDigits(n.digits, n.pointAt, n.negative, low, high, value);
}

}  // namespace kov
