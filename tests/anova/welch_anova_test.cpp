// Welch's analysis of variance: Welch's t test for two groups, equal
// variances worked by hand, and the data it cannot take.
#include "anova/welch_anova.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <random>

#include "group_fixtures.h"

namespace kov::testing {
namespace {

// With two groups Welch's F is the square of Welch's t, its second df the
// Welch-Satterthwaite df and its P the t's two-sided P.
TEST(WelchAnova, TwoGroupsAreWelchsTTest) {
  std::mt19937 random(51);
  for (int i = 0; i < 8; ++i) {
    const GroupValues groups = randomGroups(random, 2);
    const double n1 = static_cast<double>(groups[0].size()), n2 = static_cast<double>(groups[1].size());
    const double v1 = varianceOf(groups[0]) / n1, v2 = varianceOf(groups[1]) / n2;
    const double t = (meanOf(groups[0]) - meanOf(groups[1])) / std::sqrt(v1 + v2);
    const double df = (v1 + v2) * (v1 + v2) / (v1 * v1 / (n1 - 1) + v2 * v2 / (n2 - 1));
    const anova::FTest w = anova::welchAnova(oneWayDesign(groups));
    ASSERT_TRUE(w.problem.empty()) << w.problem;
    EXPECT_NEAR(approx(w.f), t * t, 1e-12 * t * t);
    EXPECT_EQ(w.df1, 1);
    EXPECT_NEAR(approx(w.df2), df, 1e-12 * df);
    const double p = 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(df), std::fabs(t)));
    EXPECT_NEAR(w.p, p, 1e-10);
  }
}

TEST(WelchAnova, PublishedWorkedExamples) {
  // The plant weights: F 5.181 on 2 and 17.128 df, P .01739.
  const anova::FTest plants = anova::welchAnova(oneWayDesign(kPlantWeights));
  ASSERT_TRUE(plants.problem.empty()) << plants.problem;
  EXPECT_NEAR(approx(plants.f), 5.181, 0.0005);
  EXPECT_EQ(plants.df1, 2);
  EXPECT_NEAR(approx(plants.df2), 17.128, 0.0005);
  EXPECT_NEAR(plants.p, 0.01739, 0.000005);
  // Student's (1908) sleep data, the extra hours of sleep under two drugs:
  // Welch's t = -1.8608 on 17.776 df, P .07939, so F = t squared.
  const anova::FTest sleep = anova::welchAnova(oneWayDesign(
      {{0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0}, {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4}}));
  EXPECT_NEAR(std::sqrt(approx(sleep.f)), 1.8608, 0.00005);
  EXPECT_NEAR(approx(sleep.df2), 17.776, 0.0005);
  EXPECT_NEAR(sleep.p, 0.07939, 0.000005);
}

TEST(WelchAnova, EqualVariancesAndSizesGiveTheOrdinaryFAndAFractionalDf) {
  // Three groups of four with the same variance (deviations -3, -1, 1, 3):
  // the weights are equal, so lambda = sum of (1 - 1/3)^2 / (4 - 1) = 4/9,
  // F is the ordinary F divided by 1 + 2 (k - 2) lambda / (k^2 - 1) =
  // 1 + 1/9, and the second df is (k^2 - 1) / (3 lambda) = 6, fewer than
  // the ordinary 9.
  const GroupValues groups = {{7, 9, 11, 13}, {1, 3, 5, 7}, {12, 14, 16, 18}};
  const anova::FTest w = anova::welchAnova(oneWayDesign(groups));
  ASSERT_TRUE(w.problem.empty()) << w.problem;
  EXPECT_EQ(w.df2, 6);
  EXPECT_EQ(w.f, anova::oneWayAnova(singleValues(groups)).rows[0].f.value() / (1 + anova::Exact(1, 9)));
  EXPECT_NEAR(w.p, reference::upperTailF(approx(w.f), 2, 6), 1e-9);
}

TEST(WelchAnova, SaysWhyWhereItCannotBeComputed) {
  const struct {
    GroupValues values;
    const char* problem;
  } cases[] = {
      {{{4, 2, 9}, {3, 2}, {5}},
       "Welch's test is not computed: group 3 has fewer than two subjects, so it has no variance."},
      {{{4, 2, 9}, {3, 3, 3}},
       "Welch's test is not computed: the values of group 2 do not vary, so its weight is infinite."},
      {{{4, 2, 9}}, "Welch's test needs at least two groups."},
  };
  for (const auto& c : cases) EXPECT_EQ(anova::welchAnova(oneWayDesign(c.values)).problem, c.problem);
  // Values that differ in their 13th digit, or lie beyond the square root
  // of a double's range either way, do vary: the same digits give the same
  // figures.
  const anova::FTest small = anova::welchAnova(oneWayDesign({{1, 3, 2}, {4, 5, 7}}));
  for (int exponent : {-200, 200}) {
    const anova::FTest far = anova::welchAnova(oneWayDesign({{1, 3, 2}, {4, 5, 7}}, exponent));
    ASSERT_TRUE(far.problem.empty()) << far.problem;
    EXPECT_EQ(far.f, small.f);
    EXPECT_EQ(far.df2, small.df2);
  }
  const anova::FTest large =
      anova::welchAnova(oneWayDesign({{1e12 + 0.1, 1e12 + 0.3, 1e12 + 0.2}, {1e12 + 0.4, 1e12 + 0.5, 1e12 + 0.7}}));
  EXPECT_TRUE(large.problem.empty()) << large.problem;
  EXPECT_EQ(large.f, small.f);
}

}  // namespace
}  // namespace kov::testing
