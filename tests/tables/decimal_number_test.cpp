// The decimal text of a cell, every digit kept: what is a number, its
// shortest text, and where it leaves KOV's range.
#include <gtest/gtest.h>

#include <string>

#include "tables/decimal_number.h"

namespace kov::testing {
namespace {

TEST(DecimalNumber, EveryDigitIsKeptInTheShortestText) {
  struct Case {
    std::string cell, text;
    size_t significantDigits;
  };
  const Case cases[] = {
      {"1000000.4", "1000000.4", 8},
      {"10000001", "10000001", 8},
      {"123456789012345678901234", "123456789012345678901234", 24},
      {"3.14159265358979", "3.14159265358979", 15},
      {"0.5", ".5", 1},
      {"-0.00125", "-.00125", 3},
      {"1.50", "1.5", 2},
      {"-12.500", "-12.5", 3},
      {"98765.43210", "98765.4321", 9},
      {"120.000", "120", 2},
      {"+7", "7", 1},
      {"007.100", "7.1", 2},
      {"1e-3", ".001", 1},
      {"2.5E+3", "2500", 2},
      {"100000000", "100000000", 1},  // eight zeros pad the digit
      {"1E+9", "1E+09", 1},           // nine do not
      {"0.000000012", ".000000012", 2},
      {"1.5E-10", "1.5E-10", 2},
      {"-1.25e40", "-1.25E+40", 3},
      {"-0", "0", 0},
      {"0.000e5", "0", 0},
      {".5", ".5", 1},
      {"5.", "5", 1},
      {"-.000000005", "-.000000005", 1},
      {".0000000005", "5E-10", 1},
      {"-51.25", "-51.25", 4},
      {"120", "120", 2},
      {"0", "0", 0},
      {"00", "0", 0},
      {"0.0", "0", 0},
      {"-7", "-7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    std::optional<DecimalNumber> n = parseDecimal(c.cell);
    ASSERT_TRUE(n);
    EXPECT_EQ(decimalText(*n), c.text);
    std::string viewed;
    appendDecimalText(viewed, *viewDecimal(c.cell));
    EXPECT_EQ(viewed, c.text) << "the same without a copy";
    EXPECT_EQ(n->digits.size(), c.significantDigits);
    // The text is the same number again.
    std::optional<DecimalNumber> again = parseDecimal(decimalText(*n));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->digits, n->digits);
    EXPECT_EQ(again->pointAt, n->pointAt);
    EXPECT_EQ(again->negative, n->negative);
  }
}

TEST(DecimalNumber, ARowsTextStaysInTheRoomMadeForIt) {
  // The longest forms: every padding zero, a sign and a point, exponents of
  // seven and eight digits (the largest a cell can give). The bytes past
  // the room stay as they were.
  for (const char* cell : {"-100000000", "-.000000001", "-1.5e-9999999", "-12345678901234567890e9999999",
                           "-.12345678901234567890e-9999999", "1e99999999999", "-123.456"}) {
    SCOPED_TRACE(cell);
    const std::optional<DecimalView> view = viewDecimal(cell);
    ASSERT_TRUE(view);
    const std::string text = decimalText(*parseDecimal(cell));
    std::string room(view->mostTextBytes() + 8, '#');
    char* end = writeDecimalText(room.data(), *view);
    EXPECT_EQ(std::string(room.data(), end), text);
    EXPECT_LE(static_cast<size_t>(end - room.data()), view->mostTextBytes());
    EXPECT_EQ(room.substr(view->mostTextBytes()), "########");
  }
}

TEST(DecimalNumber, OnlyTheFormsSpreadsheetsWriteAreNumbers) {
  for (const char* text : {"", "-", ".", "+.", "1e", "1e+", "e5", "1.2.3", " 1", "1 ", "1,5", "0x10", "1d3", "NA",
                           "inf", "nan", "1_000", "--1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseDecimal(text));
  }
}

TEST(DecimalNumber, ARunOfDigitsOfAnyLengthEndsAtTheFirstOtherCharacter) {
  // Runs shorter and longer than a word, and characters beside the digits
  // in the code table (and one whose low seven bits are a digit's) at
  // every place of them.
  const std::string digits = "98765432198765432198765";  // no zero to drop
  for (size_t n = 1; n <= digits.size(); ++n) {
    const std::string run = digits.substr(0, n);
    SCOPED_TRACE(run);
    for (const std::string& cell : {run, run + ".5", "-." + run, run + "." + run}) {
      std::string viewed;
      std::optional<DecimalView> view = viewDecimal(cell);
      ASSERT_TRUE(view) << cell;
      appendDecimalText(viewed, *view);
      EXPECT_EQ(viewed, cell);
    }
    for (size_t at = 0; at < n; ++at)
      for (char other : {'/', ':', '\xB5', ' ', '\x1A'}) {
        std::string cell = run;
        cell[at] = other;
        EXPECT_FALSE(viewDecimal(cell)) << "at " << at << ": " << cell;
        EXPECT_FALSE(viewDecimal(run + "." + cell)) << "at " << at << " after the point";
      }
  }
}

TEST(DecimalNumber, KovsRangeEndsAtTheLargestSingleItReads) {
  struct Case {
    const char* text;
    bool beyond;
  };
  const Case cases[] = {{"1.7E+38", false}, {"1.7014117E+38", false},  {"1.701412E+38", true}, {"1.8E+38", true},
                        {"-1E+39", true},   {"1E+999999999999", true}, {"9.99E+37", false},    {"1E-50", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(beyondKovRange(*parseDecimal(c.text)), c.beyond);
  }
}

TEST(DecimalNumber, WholeNumbersInARange) {
  struct Case {
    const char* text;
    bool whole;
    long value;
  };
  const Case cases[] = {{"3", true, 3},     {"3.0", true, 3},  {"3E+0", true, 3}, {"1e1", true, 10},
                        {"11", false, 0},   {"0", false, 0},   {"2.5", false, 0}, {"4E+33", false, 0},
                        {"-3e9", false, 0}, {"0.1E1", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long value = -1;
    EXPECT_EQ(wholeNumberIn(*parseDecimal(c.text), 1, 10, value), c.whole);
    if (c.whole) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace kov::testing
