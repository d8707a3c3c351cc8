// Reading every digit of a value's text, and writing exact values back:
// rounded once, half away from zero, to seven significant digits, fixed
// where it fits the column; and the report's rows within 79 columns
// whatever their numbers.
#include <gtest/gtest.h>

#include "anova/anova_report.h"
#include "anova/exact_form.h"
#include "anova/exact_number.h"
#include "shell/number_scan.h"

namespace kov::testing {
namespace {

using anova::BigInt;
using anova::Exact;

TEST(AnovaNumbers, TextIsReadWithEveryDigit) {
  struct Case {
    const char* text;
    const char* digits;
    int exponent;
    bool found;
  };
  const Case cases[] = {
      {"1000000000000.4", "10000000000004", -1, true},
      {"107.8681568", "1078681568", -7, true},
      {"1.50", "15", -1, true},
      {"-0.004", "-4", -3, true},
      {"+12", "12", 0, true},
      {"1E3", "1", 3, true},
      {"2.5d-2", "25", -3, true},
      {"&HFF", "255", 0, true},
      {"&o17", "15", 0, true},
      {" 1 2.5", "125", -1, true},  // blanks inside are passed over, as the package reads numbers
      {"12abc", "12", 0, true},
      {"1.5\r", "15", -1, true},
      {"00000000000000000000000012", "12", 0, true},
      {"123456789012345678901234567890", "12345678901234567890123456789", 1, true},
      {"0.000", "0", 0, true},
      {"abc", "0", 0, false},
      {"-", "0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool found = false;
    const anova::ExactDecimal n = anova::decimalFromText(c.text, &found);
    EXPECT_EQ(n.digits.str(), c.digits);
    EXPECT_EQ(n.exponent, c.exponent);
    EXPECT_EQ(found, c.found);
  }
  // The double beside it is the nearest one to the text.
  EXPECT_EQ(anova::decimalFromText("0.1").approx, 0.1);
  EXPECT_EQ(anova::decimalFromText("1000000000000.4").approx, 1000000000000.4);
}

// The front end reads a data file's values as the package does, only
// exactly: the same texts give the same number in single precision.
TEST(DecimalFromText, ReadsTheNumberThePackageReads) {
  for (const char* text : {" 12.5", "1 2", "-.5", "2.5d-1", "\t7\n8", "1.2.3", "12,5", "&H1F", "&17", "&HFFFF", "- 5",
                           "1 E 3", "1E", "0.1", "16777217", "1e-50", "-0", "123456789012345678901234567890"}) {
    bool found = false;
    const double exact = anova::decimalFromText(text, &found).approx;
    EXPECT_TRUE(found) << text;
    EXPECT_EQ(static_cast<float>(exact), scanNumber(text).value) << text;
  }
}

Exact fraction(long long numerator, long long denominator) { return Exact(BigInt(numerator), BigInt(denominator)); }

TEST(AnovaNumbers, ExactValuesInOneNumberForm) {
  struct Case {
    Exact value;
    size_t width;
    const char* text;
  };
  const Case cases[] = {
      {fraction(676875, 10000), 14, "67.6875"},
      {fraction(9999999, 1000000000), 14, "0.009999999"},  // not 9.999999E-03
      {fraction(1, 3), 14, "0.3333333"},
      {fraction(2, 3), 14, "0.6666667"},
      {fraction(-5, 2), 14, "-2.5"},
      {Exact(0), 14, "0"},
      {Exact(123456789), 14, "123456800"},
      {fraction(10000005, 10000000), 14, "1.000001"},  // the half goes away from zero, once
      {fraction(-10000005, 10000000), 14, "-1.000001"},
      {fraction(100000005, 100000000), 14, "1"},  // rounded once: not to 1.0000001 and then up
      {fraction(99999995, 10000000), 14, "10"},   // the carry reaches a new digit
      {fraction(3638341875, 1000000000000000000), 14, "3.638342E-09"},
      {fraction(1234567, 10000000000), 13, "0.0001234567"},
      {fraction(1234567, 10000000000), 12, "1.234567E-04"},  // fixed would fill the column
      {Exact(BigInt("1000000000000000")), 30, "1E+15"},
      {Exact(BigInt("999999900000000")), 30, "999999900000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(anova::columnForm(c.value, c.width), c.text);
  }
}

TEST(AnovaNumbers, AMeanToAFixedNumberOfDecimalsOrAsManyOfItsDigitsAsFit) {
  struct Case {
    Exact value;
    int decimals;
    size_t width;
    const char* text;
  };
  const Case cases[] = {
      {Exact(5), 2, 22, "5.00"},
      {fraction(14, 3), 3, 22, "4.667"},
      {fraction(-1, 200), 2, 22, "-0.01"},  // half away from zero
      {fraction(-1, 1000), 2, 22, "0.00"},  // no sign on a zero
      {fraction(1, 8), 0, 22, "0"},
      {Exact(0), 3, 22, "0.000"},
      {fraction(10000000000004, 10), 3, 22, "1000000000000.400"},
      {fraction(-10000000000004, 10), 3, 22, "-1000000000000.400"},
      // Too wide for the column: as many of the fixed form's digits as fit.
      {Exact(BigInt("123456789012345678901"), BigInt(10)), 3, 22, "1.23456789012346E+19"},
      {Exact(BigInt(123), BigInt("1" + std::string(300, '0'))), 302, 22, "1.23E-298"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(anova::decimalsForm(c.value, c.decimals, c.width), c.text);
  }
}

TEST(AnovaNumbers, RootsAreRoundedAsTheExactRootWouldBe) {
  struct Case {
    Exact square;
    const char* root;
  };
  const Case cases[] = {
      {Exact(2), "1.414214"},
      {fraction(1, 100), "0.1"},
      {Exact(13), "3.605551"},
      {fraction(10, 3), "1.825742"},
      // 1.0000005^2: the root is exactly a half in the eighth digit.
      {fraction(1000001000000250, 1000000000000000), "1.000001"},
      {Exact(0), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    EXPECT_EQ(anova::fixedForm(anova::roundedRootDigits(c.square)), c.root);
  }
}

TEST(AnovaNumbers, ProbabilitiesToFourDecimalsAndBelowTheirReach) {
  struct Case {
    double p;
    const char* text;
  };
  const Case cases[] = {{0.331368, "0.3314"}, {0.00016, "0.0002"}, {0.0001, "0.0001"}, {0.0000999, "<.0001"},
                        {1e-300, "<.0001"},   {1, "1.0000"},       {NAN, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(anova::probabilityForm(c.p), c.text);
  }
}

TEST(AnovaReport, EveryRowFitsSeventyNineColumnsWhateverItsNumbers) {
  // Sums of squares of every size, a small F and the longest source name.
  anova::AnovaTable t;
  t.trials = 2;
  const Exact huge(BigInt("123456789012345678901234567890")), tiny = fraction(1, 1000000000000000000);
  auto row = [](const char* source, const Exact& ss, int df, bool tested) {
    anova::SourceRow r;
    r.source = source;
    r.sumOfSquares = ss;
    r.df = df;
    r.meanSquare = ss / df;
    if (tested) {
      r.f = fraction(9999999, 1000000000);
      r.p = 0.99;
      r.correctedP = 0.98;
      r.errorDf = 999999;
    }
    return r;
  };
  t.rows = {row("GROUPS", huge, 9, true), row("SUBJECTS WITHIN GROUPS", tiny, 999999, false),
            row("TRIALS", fraction(1, 3), 9, true), row("TRIALS X SUBJECTS WITHIN GROUPS", huge, 999999, false)};
  t.epsilon = fraction(1, 9);
  t.cells = {{0, 0, 1000000, huge, tiny}, {9, 1, 2, -tiny, huge}};
  const std::vector<std::string> lines =
      anova::reportLines(t, {"A HEADING", true, {"A-VERY-LONG-TRIAL-NAME", "T"}, {}});
  bool small = false;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 79u) << line;
    small = small || line.find(" 0.009999999 ") != std::string::npos;
  }
  EXPECT_TRUE(small) << "the small F in fixed notation";
  // The long name goes on on a line of its own, below its numbers.
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("TRIALS X SUBJECTS "); });
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(*(at + 1), "  WITHIN GROUPS");
}

}  // namespace
}  // namespace kov::testing
