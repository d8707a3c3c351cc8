// Effect sizes: their identities with the table's sums of squares, and
// Howell's published values.
#include "anova/effect_sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "group_fixtures.h"

namespace kov::testing {
namespace {

TEST(EffectSizes, OneWayEtaSquaredIsTheShareOfTheTotalAndOmegaSquaredItsEstimate) {
  std::mt19937 random(20);
  std::vector<GroupValues> cases = {kRecall, kUnequal};
  for (int i = 0; i < 6; ++i) cases.push_back(randomGroups(random, 2 + i));
  for (const GroupValues& groups : cases) {
    const auto [between, within] = reference::oneWaySums(groups);
    const anova::TestedEffect e = testedEffects(singleValues(groups), true).front();
    const double ssBetween = static_cast<double>(between), ssTotal = static_cast<double>(between + within);
    const double msWithin = static_cast<double>(within) / e.errorDf;
    EXPECT_NEAR(approx(*anova::partialEtaSquared(e.f, e.df, e.errorDf)), ssBetween / ssTotal, 1e-13);
    EXPECT_NEAR(approx(*anova::omegaSquared(e.f, e.df, e.errorDf)),
                (ssBetween - e.df * msWithin) / (ssTotal + msWithin), 1e-13);
  }
  // Howell gives eta squared .447 and omega squared .393 for the recall data.
  const anova::TestedEffect recall = testedEffects(singleValues(kRecall), true).front();
  EXPECT_NEAR(approx(*anova::partialEtaSquared(recall.f, 4, 45)), 0.447, 0.0005);
  EXPECT_NEAR(approx(*anova::omegaSquared(recall.f, 4, 45)), 0.393, 0.0005);
  // F below 1 gives a negative omega squared, as the estimate is.
  EXPECT_LT(*anova::omegaSquared(anova::Exact(1, 2), 2, 20), 0);
}

TEST(EffectSizes, PartialEtaSquaredOfEveryEffectIsItsShareBesideItsErrorTerm) {
  // The split plot whose table has groups 25 against subjects within
  // groups 52, trials 25 and groups x trials 9 against the residual 20:
  // from the table's exact F the shares are exact too.
  const anova::GroupedSubjects split = {{{0, 4}, {0, 7}, {3, 4}, {5, 9}}, {{4, 4}, {4, 9}, {7, 6}, {9, 9}}};
  const std::vector<anova::TestedEffect> effects = tableEffects(anova::splitPlotAnova(split));
  const anova::Exact expected[] = {anova::Exact(25, 77), anova::Exact(25, 45), anova::Exact(9, 29)};
  ASSERT_EQ(effects.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(*anova::partialEtaSquared(effects[i].f, effects[i].df, effects[i].errorDf), expected[i])
        << effects[i].source;
}

TEST(EffectSizes, UndefinedWithoutDegreesOfFreedom) {
  EXPECT_FALSE(anova::partialEtaSquared(3, 0, 10));
  EXPECT_FALSE(anova::omegaSquared(3, 0, 10));
  EXPECT_FALSE(anova::omegaSquared(3, 2, 0));
}

}  // namespace
}  // namespace kov::testing
