// The exact least-squares fit against the eleven linear-regression data sets
// of NIST's Statistical Reference Datasets (tests/anova/nist_lls, NIST's own
// files): every certified figure, which NIST gives to 15 significant digits,
// held against the fit rounded to 15 digits. Filip (a polynomial of degree
// 10) and Wampler5 defeat double precision; Wampler1 and 2 are exact fits.
#include "anova/linear_model.h"

#include <gtest/gtest.h>

#include "anova/exact_form.h"
#include "nist_lls.h"

namespace kov::anova {
namespace {

using testing::NistSet;
using testing::readNist;

// Both rounded to 15 significant digits, so 0.500000000000000 and 0.5 agree.
std::string fifteen(const Exact& value) { return scientificForm(roundedDigits(value, 15)); }
std::string fifteen(const std::string& certified) { return fifteen(exactOf(decimalFromText(certified))); }
std::string fifteenRoot(const Exact& value) { return scientificForm(roundedRootDigits(value, 15)); }

struct Case {
  const char* name;
  int degree;  // the powers of x; 0: the predictors x1, x2, .. as they stand
  bool intercept;
};

LinearFit fitOf(const NistSet& set, const Case& c) {
  std::vector<std::string> names;
  return testing::fitOf(set.rows, c.degree, c.intercept, names);
}

TEST(LinearModel, EveryCertifiedFigureOfTheNistSetsToFifteenDigits) {
  const Case cases[] = {{"Norris", 1, true},   {"Pontius", 2, true},  {"NoInt1", 1, false},  {"NoInt2", 1, false},
                        {"Filip", 10, true},   {"Longley", 0, true},  {"Wampler1", 5, true}, {"Wampler2", 5, true},
                        {"Wampler3", 5, true}, {"Wampler4", 5, true}, {"Wampler5", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NistSet set = readNist(c.name);
    ASSERT_FALSE(set.rows.empty());
    const LinearFit fit = fitOf(set, c);
    ASSERT_EQ(fit.problem, "");
    ASSERT_EQ(fit.coefficients.size(), set.estimates.size());
    for (size_t i = 0; i < set.estimates.size(); ++i) {
      SCOPED_TRACE("B" + std::to_string(i));
      EXPECT_EQ(fifteen(fit.coefficients[i].estimate), fifteen(set.estimates[i]));
      EXPECT_EQ(fifteenRoot(fit.coefficients[i].variance), fifteen(set.deviations[i]));
    }
    EXPECT_EQ(fifteenRoot(fit.residualVariance), fifteen(set.residualDeviation));
    EXPECT_EQ(fifteen(fit.rSquared), fifteen(set.rSquared));
    EXPECT_EQ(std::to_string(fit.regressionDf), set.regressionDf);
    EXPECT_EQ(std::to_string(fit.residualDf), set.residualDf);
    EXPECT_EQ(fifteen(fit.regressionSquares), fifteen(set.regressionSs));
    EXPECT_EQ(fifteen(fit.regressionSquares / fit.regressionDf), fifteen(set.regressionMs));
    EXPECT_EQ(fifteen(fit.residualSquares), fifteen(set.residualSs));
    EXPECT_EQ(fifteen(fit.residualVariance), fifteen(set.residualMs));
    if (set.f == "Infinity") {
      EXPECT_TRUE(fit.exact());
      EXPECT_FALSE(fit.f.has_value());
    } else {
      ASSERT_TRUE(fit.f.has_value());
      EXPECT_EQ(fifteen(*fit.f), fifteen(set.f));
    }
  }
}

TEST(LinearModel, ExactFitsLeaveNoResidualAndNoTest) {
  for (const char* name : {"Wampler1", "Wampler2"}) {
    SCOPED_TRACE(name);
    const LinearFit fit = fitOf(readNist(name), {name, 5, true});
    EXPECT_EQ(fit.residualSquares, 0);
    EXPECT_TRUE(fit.exact());
    for (const Coefficient& c : fit.coefficients) {
      EXPECT_FALSE(c.tSquared.has_value());
      EXPECT_FALSE(c.p.has_value());
    }
  }
}

std::vector<ExactDecimal> numbers(const std::vector<const char*>& texts) {
  std::vector<ExactDecimal> row;
  for (const char* t : texts) row.push_back(decimalFromText(t));
  return row;
}

TEST(LinearModel, RefusesWhatCannotBeFitted) {
  struct Refusal {
    const char* why;
    std::vector<std::vector<const char*>> rows;  // x1, x2, y
    bool intercept;
    const char* problem;
  };
  const Refusal refusals[] = {
      {"x2 is twice x1",
       {{"1", "2", "3"}, {"2", "4", "5"}, {"3", "6", "4"}, {"4", "8", "9"}},
       true,
       "x2 is an exact combination of the intercept and the predictors before it."},
      {"x2 is x1 plus 1: a combination with the intercept only",
       {{"1", "2", "3"}, {"2", "3", "5"}, {"3", "4", "4"}, {"4", "5", "9"}},
       true,
       "x2 is an exact combination of the intercept and the predictors before it."},
      {"x1 plus 1 is no combination without the intercept",
       {{"1", "2", "3"}, {"2", "3", "5"}, {"3", "4", "4"}, {"4", "5", "9"}},
       false,
       ""},
      {"a constant predictor",
       {{"1", "7", "3"}, {"2", "7", "5"}, {"3", "7", "4"}},
       true,
       "x2 does not vary: with the intercept it adds nothing."},
      {"a constant dependent variable",
       {{"1", "2", "4"}, {"2", "1", "4"}, {"3", "5", "4"}},
       true,
       "The dependent variable y does not vary: there is nothing to explain."},
      {"fewer observations than coefficients",
       {{"1", "2", "4"}, {"2", "1", "5"}},
       true,
       "The model has 3 coefficients but the data only 2 observations."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.why);
    CrossProducts sums(3);
    for (const auto& row : r.rows) sums.add(numbers(row));
    EXPECT_EQ(fitLinearModel(sums, {"x1", "x2", "y"}, r.intercept).problem, r.problem);
  }
}

// Values that need more than 64 bits at their scale, and scales that grow
// as the values come, give the sums the same values read at once would.
TEST(LinearModel, SumsAreExactWhateverTheValuesDigitsAndScales) {
  CrossProducts sums(2);
  const std::vector<std::vector<const char*>> rows = {
      {"3", "1.5"}, {"0.001", "-2"}, {"123456789012345678901234567890", "4.25"}, {"-7E+30", "1E-40"}};
  for (int repeat = 0; repeat < 3; ++repeat)
    for (const auto& row : rows) sums.add(numbers(row));
  Exact x = 0, y = 0, xx = 0, xy = 0, yy = 0;
  for (const auto& row : rows) {
    const Exact a = exactOf(decimalFromText(row[0])), b = exactOf(decimalFromText(row[1]));
    x += 3 * a, y += 3 * b, xx += 3 * a * a, xy += 3 * a * b, yy += 3 * b * b;
  }
  EXPECT_EQ(sums.observations(), 12);
  EXPECT_EQ(sums.sum(0), x);
  EXPECT_EQ(sums.sum(1), y);
  EXPECT_EQ(sums.product(0, 0), xx);
  EXPECT_EQ(sums.product(1, 0), xy);
  EXPECT_EQ(sums.product(1, 1), yy);
}

// Two 64-bit products near the limit overflow a 128-bit part: the sum goes
// on in the big integer.
TEST(LinearModel, ProductsPastOneHundredTwentyEightBitsStayExact) {
  CrossProducts sums(1);
  const char* big = "9000000000000000000";  // just below 2^63
  for (int i = 0; i < 5; ++i) sums.add(numbers({big}));
  const Exact b = exactOf(decimalFromText(big));
  EXPECT_EQ(sums.product(0, 0), 5 * b * b);
}

TEST(LinearModel, VarianceInflationOfCorrelatedPredictors) {
  // Two predictors of correlation 1/3, so R^2 of either on the other is 1/9.
  CrossProducts sums(3);
  const std::vector<std::vector<const char*>> rows = {{"-1", "-1", "1"}, {"-1", "-1", "2"}, {"1", "1", "4"},
                                                      {"1", "1", "3"},   {"-1", "1", "5"},  {"1", "-1", "0"}};
  for (const auto& row : rows) sums.add(numbers(row));
  const LinearFit fit = fitLinearModel(sums, {"x1", "x2", "y"}, true);
  ASSERT_EQ(fit.problem, "");
  // r(x1, x2) = 1/3: VIF = 1 / (1 - 1/9) = 9/8 for both.
  ASSERT_TRUE(fit.coefficients[1].inflation.has_value());
  EXPECT_EQ(*fit.coefficients[1].inflation, Exact(9, 8));
  EXPECT_EQ(*fit.coefficients[2].inflation, Exact(9, 8));
  EXPECT_FALSE(fit.coefficients[0].inflation.has_value());
}

}  // namespace
}  // namespace kov::anova
