// Levene's test about the medians: the one-way analysis of the distances
// worked by hand, its invariance, and the data it cannot take.
#include "anova/levene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "group_fixtures.h"

namespace kov::testing {
namespace {

TEST(LeveneTest, IsTheOneWayAnalysisOfTheDistancesFromTheMedians) {
  const struct {
    GroupValues values;
    GroupValues distances;  // worked by hand
  } cases[] = {
      // Medians 4 (odd size), 3.5 and 3 (even sizes: the middle two's mean).
      {{{4, 2, 9}, {3, 2, 1, 4, 8, 6}, {4, 2, 1, 5}}, {{0, 2, 5}, {0.5, 1.5, 2.5, 0.5, 4.5, 2.5}, {1, 1, 2, 2}}},
      // Ties at the median and negative values.
      {{{-3, -3, -3, 7}, {0, 1, 1, 1, 10}}, {{0, 0, 0, 10}, {1, 0, 0, 0, 9}}},
      // A group of one subject lies at its median and adds no df.
      {{{4, 2, 9}, {3}, {4, 2, 1, 5}}, {{0, 2, 5}, {0}, {1, 1, 2, 2}}},
  };
  for (const auto& c : cases) {
    const anova::FTest t = anova::leveneTest(oneWayDesign(c.values));
    ASSERT_TRUE(t.problem.empty()) << t.problem;
    size_t n = 0;
    for (const auto& g : c.values) n += g.size();
    EXPECT_EQ(t.df1, static_cast<int>(c.values.size() - 1));
    EXPECT_EQ(t.df2, static_cast<int>(n - c.values.size()));
    const double f = oneWayF(c.distances);
    EXPECT_NEAR(approx(t.f), f, 1e-12 * f);
    EXPECT_NEAR(t.p, reference::upperTailF(f, approx(t.df1), approx(t.df2)), 1e-9);
  }
}

TEST(LeveneTest, APublishedWorkedExample) {
  // The plant weights: F 1.1192 on 2 and 27 df, P .3412 (about the medians).
  const anova::FTest t = anova::leveneTest(oneWayDesign(kPlantWeights));
  ASSERT_TRUE(t.problem.empty()) << t.problem;
  EXPECT_NEAR(approx(t.f), 1.1192, 0.00005);
  EXPECT_EQ(t.df1, 2);
  EXPECT_EQ(t.df2, 27);
  EXPECT_NEAR(t.p, 0.3412, 0.00005);
}

TEST(LeveneTest, DoesNotChangeWithTheUnitOrTheOriginOfTheValues) {
  std::mt19937 random(7);
  for (int i = 0; i < 5; ++i) {
    const GroupValues groups = randomGroups(random, 3 + i);
    GroupValues moved = groups;
    for (auto& g : moved)
      for (double& y : g) y = -250 + 0.125 * y;
    const anova::FTest a = anova::leveneTest(oneWayDesign(groups)), b = anova::leveneTest(oneWayDesign(moved));
    EXPECT_NEAR(approx(a.f), approx(b.f), 1e-10 * approx(a.f));
    EXPECT_NEAR(a.p, b.p, 1e-10);
  }
}

// The digits decide, not the size: the same digits near 1E+12, at 1E+200
// and at 1E-200 give the same F, and distances that are the same in every
// group (the NIST SmLs sets) an F of exactly 0.
TEST(LeveneTest, ValuesOfAnySizeGiveTheFOfTheirDigits) {
  const std::vector<std::vector<std::string>> digits = {
      {"4", "3", "5", "3", "5"}, {"3", "2", "4"}, {"5", "4", "9", "6"}};
  auto design = [&](const std::string& before, const std::string& after) {
    anova::DesignData d(3, 1);
    for (size_t g = 0; g < digits.size(); ++g)
      for (const std::string& v : digits[g]) {
        const anova::ExactDecimal value = anova::decimalFromText(before + v + after);
        d.add(static_cast<int>(g), {&value, 1});
      }
    return d;
  };
  const anova::FTest plain = anova::leveneTest(design("", ""));
  ASSERT_TRUE(plain.problem.empty()) << plain.problem;
  for (const auto& [before, after] : {std::pair{"1000000000000.", ""}, {"", "E+200"}, {"", "E-200"}}) {
    SCOPED_TRACE(std::string(before) + after);
    const anova::FTest t = anova::leveneTest(design(before, after));
    ASSERT_TRUE(t.problem.empty()) << t.problem;
    EXPECT_EQ(t.f, plain.f);
    EXPECT_EQ(t.p, plain.p);
  }
  anova::DesignData smls(3, 1);
  for (int g = 0; g < 3; ++g)
    for (const char* v : {"1000000000000.4", "1000000000000.3", "1000000000000.5"}) {
      const anova::ExactDecimal value = anova::decimalFromText(v);
      smls.add(g, {&value, 1});
    }
  const anova::FTest zero = anova::leveneTest(smls);
  ASSERT_TRUE(zero.problem.empty()) << zero.problem;
  EXPECT_EQ(zero.f, 0);
  EXPECT_EQ(zero.p, 1);
}

TEST(LeveneTest, SaysWhyWhereItCannotBeComputed) {
  const struct {
    GroupValues values;
    const char* problem;
  } cases[] = {
      {{{4}, {3}}, "Levene's test is not computed: no group has two subjects, so there is no spread to compare."},
      {{{1, 3}, {5, 9}, {2, 4}},
       "Levene's test is not computed: within every group the values lie equally far from the group's median."},
      {{{1, 2, 3}}, "Levene's test needs at least two groups."},
  };
  for (const auto& c : cases) EXPECT_EQ(anova::leveneTest(oneWayDesign(c.values)).problem, c.problem);
}

}  // namespace
}  // namespace kov::testing
