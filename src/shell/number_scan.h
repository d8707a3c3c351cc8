#pragma once
// Reads the number written at the start of a text, as the PC's BASIC read
// numbers: blanks, tabs and line feeds ignored anywhere, an optional sign,
// digits, one point, an exponent with E or D in either case, &H and &O for
// hexadecimal and octal whole numbers. Reading stops at any other character.
#include <cstddef>
#include <string>
#include <string_view>

namespace kov {

// The number's parts as written, for the readers that make a value of them
// (the single-precision one below, the front end's exact one).
struct NumberToken {
  int radix = 10;         // 16 after &H, 8 after &O or & alone: a whole number in that base
  bool negative = false;  // a minus sign before the digits (never with a radix)
  std::string digits;     // every digit as written, the point left out; empty when there is none
  long decimals = 0;      // how many of the digits follow the point
  long exponent = 0;      // the written exponent; one beyond every range is held at 100000 or more
  size_t end = 0;         // past the last character read (a sign, a point or an &H alone included)
};

NumberToken readNumberToken(std::string_view text);

// A decimal text (an optional minus, digits, an optional point and
// exponent) as the nearest double, beyond its range an infinity or 0.
double nearestDouble(const std::string& number);

// The value of one of a token's digits (0-9, a-f or A-F).
inline int digitValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

struct ScannedNumber {
  float value = 0;        // converted in double, then rounded to single precision
  size_t end = 0;         // index of the first character not read
  bool overflow = false;  // beyond the single-precision range, 1.701412E+38 (value is then +-that)
};

ScannedNumber scanNumber(std::string_view text);

}  // namespace kov
