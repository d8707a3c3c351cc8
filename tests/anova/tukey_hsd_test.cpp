// Tukey's comparisons: the pooled t test for two groups, a published
// example, the Tukey-Kramer standard errors, and the data they cannot take.
#include "anova/tukey_hsd.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <random>

#include "anova/studentized_range.h"
#include "group_fixtures.h"

namespace kov::testing {
namespace {

// Two groups: the one pair's q is sqrt(2) |t| of the pooled t test, so its P
// is the t's two-sided P and its interval the t's 95% interval.
TEST(TukeyHsd, TwoGroupsAreThePooledTTest) {
  std::mt19937 random(88);
  for (int i = 0; i < 6; ++i) {
    const GroupValues groups = randomGroups(random, 2);
    const double n1 = static_cast<double>(groups[0].size()), n2 = static_cast<double>(groups[1].size());
    const double pooled = ((n1 - 1) * varianceOf(groups[0]) + (n2 - 1) * varianceOf(groups[1])) / (n1 + n2 - 2);
    const double se = std::sqrt(pooled * (1 / n1 + 1 / n2));
    const double d = meanOf(groups[0]) - meanOf(groups[1]);
    boost::math::students_t t(n1 + n2 - 2);
    const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign(groups));
    ASSERT_TRUE(c.problem.empty()) << c.problem;
    ASSERT_EQ(c.pairs.size(), 1u);
    EXPECT_EQ(c.df, n1 + n2 - 2);
    EXPECT_NEAR(approx(c.meanSquareError), pooled, 1e-12 * pooled);
    EXPECT_NEAR(approx(c.pairs[0].difference), d, 1e-12);
    EXPECT_NEAR(c.pairs[0].p, 2 * boost::math::cdf(boost::math::complement(t, std::fabs(d) / se)), 1e-9);
    const double half = boost::math::quantile(boost::math::complement(t, 0.025)) * se;
    EXPECT_NEAR(approx(c.pairs[0].lower), d - half, 1e-8 * half);
    EXPECT_NEAR(approx(c.pairs[0].upper), d + half, 1e-8 * half);
  }
}

// Five means 10, 11, 14, 18, 25 of five subjects each with MSE 30 on 20 df
// (Lane's HyperStat example): q(.05; 5, 20) = 4.23, the honestly significant
// difference 4.23 sqrt(30 / 5) = 10.36, so 10, 11 and 14 differ from 25 and
// no other pair differs.
TEST(TukeyHsd, APublishedExampleOfFiveEqualGroups) {
  const double means[] = {10, 11, 14, 18, 25};
  const double r = std::sqrt(30.0);  // four deviations of +-sqrt(30) and one 0: variance 30
  GroupValues groups;
  for (double m : means) groups.push_back({m - r, m - r, m, m + r, m + r});
  const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign(groups));
  ASSERT_TRUE(c.problem.empty()) << c.problem;
  EXPECT_EQ(c.df, 20);
  EXPECT_NEAR(approx(c.meanSquareError), 30, 1e-12);
  EXPECT_NEAR(c.criticalQ, 4.23, 0.005);
  ASSERT_EQ(c.pairs.size(), 10u);
  for (const anova::TukeyPair& pair : c.pairs) {
    SCOPED_TRACE(std::to_string(pair.first + 1) + " and " + std::to_string(pair.second + 1));
    EXPECT_DOUBLE_EQ(approx(pair.difference), means[pair.first] - means[pair.second]);
    const bool differs = pair.second == 4 && pair.first <= 2;
    EXPECT_EQ(pair.p < 0.05, differs) << pair.p;
    // The interval leaves out 0 exactly where P is below .05.
    EXPECT_EQ(pair.upper < 0 || pair.lower > 0, differs);
    EXPECT_NEAR(approx((pair.upper - pair.lower) / 2), 10.36, 0.01);
  }
  // The pairs in order: (1,2), (1,3), (1,4), (1,5), (2,3), ...
  EXPECT_EQ(c.pairs[3].first, 0);
  EXPECT_EQ(c.pairs[3].second, 4);
  EXPECT_EQ(c.pairs[4].first, 1);
  EXPECT_EQ(c.pairs[4].second, 2);
}

TEST(TukeyHsd, APublishedWorkedExample) {
  // The plant weights, as the common tools print them (second group minus
  // first there; first minus second here, so the signs and bounds swap).
  const struct {
    double difference, lower, upper, p;
  } expected[] = {{0.371, -0.3202161, 1.0622161, 0.3908711},
                  {-0.494, -1.1852161, 0.1972161, 0.1979960},
                  {-0.865, -1.5562161, -0.1737839, 0.0120064}};
  const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign(kPlantWeights));
  ASSERT_TRUE(c.problem.empty()) << c.problem;
  EXPECT_EQ(c.df, 27);
  ASSERT_EQ(c.pairs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(approx(c.pairs[i].difference), expected[i].difference, 1e-12);
    EXPECT_NEAR(approx(c.pairs[i].lower), expected[i].lower, 5e-8);
    EXPECT_NEAR(approx(c.pairs[i].upper), expected[i].upper, 5e-8);
    EXPECT_NEAR(c.pairs[i].p, expected[i].p, 5e-8);
  }
}

// Unequal sizes: each pair's standard error takes its own two sizes
// (Tukey-Kramer), and P is that of its own q.
TEST(TukeyHsd, UnequalSizesTakeEachPairsOwnStandardError) {
  const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign(kUnequal));
  ASSERT_TRUE(c.problem.empty()) << c.problem;
  EXPECT_NEAR(approx(c.meanSquareError), 38.0 / 7, 1e-12);
  const double sizes[] = {3, 3, 4};
  for (const anova::TukeyPair& pair : c.pairs) {
    const double se = std::sqrt(38.0 / 7 / 2 * (1 / sizes[pair.first] + 1 / sizes[pair.second]));
    EXPECT_NEAR(approx(pair.upper - pair.difference), c.criticalQ * se, 1e-12);
    EXPECT_NEAR(approx(pair.difference - pair.lower), c.criticalQ * se, 1e-12);
    EXPECT_NEAR(pair.p, anova::studentizedRangeUpperTail(std::fabs(approx(pair.difference)) / se, 3, 7), 1e-12);
  }
}

// The digits decide, not the size: beyond the square root of a double's
// range either way the same digits give the same P, and differences and
// bounds in their own unit.
TEST(TukeyHsd, ValuesOfAnySizeGiveTheComparisonsOfTheirDigits) {
  const anova::TukeyComparisons plain = anova::tukeyHsd(oneWayDesign(kUnequal));
  for (int exponent : {-200, 200}) {
    const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign(kUnequal, exponent));
    ASSERT_TRUE(c.problem.empty()) << c.problem;
    const anova::Exact unit = tenTo(exponent);
    EXPECT_EQ(c.meanSquareError, plain.meanSquareError * unit * unit);
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ(c.pairs[i].difference, plain.pairs[i].difference * unit);
      EXPECT_NEAR(approx(c.pairs[i].upper / unit), approx(plain.pairs[i].upper), 1e-15);
      EXPECT_EQ(c.pairs[i].p, plain.pairs[i].p);
    }
  }
}

// A group of one subject is compared too: its mean is its value, and it
// adds nothing to the error term.
TEST(TukeyHsd, AGroupOfOneSubjectIsCompared) {
  const anova::TukeyComparisons c = anova::tukeyHsd(oneWayDesign({{4, 2, 9}, {3}, {4, 2, 1, 5}}));
  ASSERT_TRUE(c.problem.empty()) << c.problem;
  EXPECT_EQ(c.df, 5);
  EXPECT_EQ(c.meanSquareError, anova::Exact(36, 5));  // (26 + 0 + 10) / 5
  EXPECT_EQ(c.pairs[0].difference, 2);
}

TEST(TukeyHsd, SaysWhyWhereItCannotBeComputed) {
  const struct {
    GroupValues values;
    const char* problem;
  } cases[] = {
      {{{4}, {2}, {9}}, "Tukey's comparisons are not made: no group has two subjects, so there is no error term."},
      {{{4, 4}, {2, 2, 2}, {9}}, "Tukey's comparisons are not made: the values do not vary within the groups."},
      {{{4, 4}}, "Tukey's comparisons need 2 to 100 groups."},
  };
  for (const auto& c : cases) EXPECT_EQ(anova::tukeyHsd(oneWayDesign(c.values)).problem, c.problem);
}

}  // namespace
}  // namespace kov::testing
