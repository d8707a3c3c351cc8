// The parts of a number as the reading rules cut them from a text, and where
// the reading stops: an answer is refused by what follows that point, and a
// value reads back only when nothing follows it.
#include <gtest/gtest.h>

#include <string>

#include "shell/number_scan.h"

namespace kov {
namespace {

TEST(NumberToken, CutsTheNumberAtTheStartOfATextIntoItsParts) {
  struct Case {
    const char* text;
    int radix;
    bool negative;
    const char* digits;
    long decimals;
    long exponent;
    size_t end;
  };
  const Case cases[] = {
      {"12.50", 10, false, "1250", 2, 0, 5},
      {" - 1 2 . 5 x", 10, true, "125", 1, 0, 10},  // blanks inside, none after counted
      {"+.5e+1", 10, false, "5", 1, 1, 6},
      {"2.5 D -2 ", 10, false, "25", 1, -2, 8},
      {"1E", 10, false, "1", 0, 0, 2},                 // an exponent without digits is 0
      {"1E00000002", 10, false, "1", 0, 2, 10},        // its leading zeros count for nothing
      {"1E999999999", 10, false, "1", 0, 999999, 11},  // held beyond every range, not wrapped
      {"007", 10, false, "007", 0, 0, 3},
      {"1.2.3", 10, false, "12", 1, 0, 3},
      {"-", 10, true, "", 0, 0, 1},  // a lone sign or point is read, as 0
      {" . ", 10, false, "", 0, 0, 2},
      {"abc", 10, false, "", 0, 0, 0},
      {"", 10, false, "", 0, 0, 0},
      {"&H1f ", 16, false, "1f", 0, 0, 4},
      {"& o 17", 8, false, "17", 0, 0, 6},
      {"&18", 8, false, "1", 0, 0, 2},  // 8 is no octal digit
      {"&H", 16, false, "", 0, 0, 2},
      {"&Hg", 16, false, "", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberToken t = readNumberToken(c.text);
    EXPECT_EQ(t.radix, c.radix);
    EXPECT_EQ(t.negative, c.negative);
    EXPECT_EQ(t.digits, c.digits);
    EXPECT_EQ(t.decimals, c.decimals);
    EXPECT_EQ(t.exponent, c.exponent);
    EXPECT_EQ(t.end, c.end);
  }
}

}  // namespace
}  // namespace kov
