#pragma once
// A number as the decimal text of a table's cell, every digit kept: the
// import writes it into the data file as it stands, so that a value is never
// rounded to the seven digits KOV's own single precision keeps (the analysis
// of variance reads the file's text in full), and the export writes a data
// file's values back the same way.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace kov {

struct DecimalNumber {
  bool negative = false;
  std::string digits;  // the significant digits, no leading or trailing zeros; empty for zero
  long pointAt = 0;    // the value is 0.digits times ten to the power pointAt
};

// The parts of a number's text where it stands, for the import's millions
// of cells: nothing is copied until the text is written.
struct DecimalView {
  bool negative = false;
  // The significant digits are head then tail: no leading zero in head
  // and no trailing zero in tail (or in head when tail is empty).
  std::string_view head, tail;
  long pointAt = 0;  // as in DecimalNumber
  // The shortest form where it stands in the text ("51.25", "-7", ".5",
  // and "3.7" of "3.700"), which is then written as it stands; empty
  // otherwise.
  std::string_view shortest;

  size_t significantDigits() const { return head.size() + tail.size(); }
  // The most bytes its text takes: the digits, a sign, a point, and eight
  // zeros or an exponent.
  size_t mostTextBytes() const { return significantDigits() + 16; }
  DecimalNumber number() const;
};

// Each as its namesake on DecimalNumber below, without a copy of the digits.
std::optional<DecimalView> viewDecimal(std::string_view text);
// The same into `into`, for the loops over millions of cells: nothing is
// copied once it is seen (`into` holds nothing of use when false).
bool viewDecimal(std::string_view text, DecimalView& into);
void appendDecimalText(std::string& out, const DecimalView& number);
// The same written from `out` on, for the import's rows: at most
// number.mostTextBytes() bytes, the end of them returned. Inline for the
// text that is its own shortest form, as most cells are.
char* writeOtherDecimalText(char* out, const DecimalView& number);
inline char* writeDecimalText(char* out, const DecimalView& number) {
  if (number.shortest.empty()) return writeOtherDecimalText(out, number);
  std::memcpy(out, number.shortest.data(), number.shortest.size());
  return out + number.shortest.size();
}
// Beyond the range of KOV's numbers (the largest single it reads, about
// 1.7E+38): the data file would load it as an overflow.
bool beyondKovRange(const DecimalNumber& number);
// Inline, since nearly every value is far below the range's end and is
// known to be so by its point alone.
inline bool beyondKovRange(const DecimalView& number) {
  return !number.head.empty() && number.pointAt >= 39 && beyondKovRange(number.number());
}
bool wholeNumberIn(const DecimalView& number, long low, long high, long& value);

// A sign, digits with at most one point, then an optional exponent (E or e,
// a sign, digits): the form spreadsheets and R write numbers in. Nothing
// for any other text, blanks included.
std::optional<DecimalNumber> parseDecimal(std::string_view text);

// The same value in the fewest characters, in the look of KOV's general
// number form (no zero before the point: ".5", "-150"): plain digits while
// at most eight zeros pad them, else "1.2345E+40". Every digit is kept.
std::string decimalText(const DecimalNumber& number);
void appendDecimalText(std::string& out, const DecimalNumber& number);

// Whether the value is a whole number from `low` to `high`; `value` is set
// to it when so.
bool wholeNumberIn(const DecimalNumber& number, long low, long high, long& value);

}  // namespace kov
