// Which trials differ: the paired t tests of every pair of trials with
// Holm's adjustment, against R's pairwise.t.test(paired = TRUE) with
// p.adjust.method "holm" and "none", on a repeated-measures design and on
// a split plot's subjects pooled over its groups; the adjustment alone;
// differences that do not vary; and the lines on the page.
#include "anova/trial_comparisons.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anova/anova_designs.h"

namespace kov::testing {
namespace {

using anova::GroupedSubjects;

// Winer (1971), p. 268: five subjects under four drugs.
const GroupedSubjects kDrugs = {
    {{30, 28, 16, 34}, {14, 18, 10, 22}, {24, 20, 18, 30}, {38, 34, 20, 44}, {26, 28, 14, 30}}};
// The sample MEMORY.DAT: two groups of six, four trials.
const GroupedSubjects kMemory = {
    {{5, 8, 11, 13}, {4, 7, 9, 12}, {6, 9, 12, 14}, {3, 6, 10, 11}, {5, 9, 11, 15}, {4, 8, 10, 13}},
    {{4, 6, 7, 9}, {3, 5, 7, 8}, {5, 6, 8, 10}, {4, 5, 6, 8}, {3, 6, 8, 9}, {5, 7, 8, 11}}};

struct Pair {
  int first, second;  // from 1, as R prints them
  double meanDifference, t, p, holmP;
};

struct Case {
  const char* name;
  const GroupedSubjects* data;
  int df;
  std::vector<Pair> pairs;
};

TEST(TrialComparisons, AsRsPairwisePairedTTestsWithHolm) {
  const std::vector<Case> cases = {
      {"drugs",
       &kDrugs,
       4,
       {{1, 2, 0.8, 0.49236596391733095, 0.648261294967307, 0.648261294967307},
        {1, 3, 10.8, 4.1912128388141978, 0.013793033637122644, 0.047303902633059773},
        {1, 4, -5.6, -7.4833147735478827, 0.0017051574847275651, 0.01023094490836539},
        {2, 3, 10, 4.3852900965351456, 0.011825975658264943, 0.047303902633059773},
        {2, 4, -6.4, -4, 0.016130089900092539, 0.047303902633059773},
        {3, 4, -16.4, -7.3638173830977696, 0.0018119523331307677, 0.01023094490836539}}},
      {"memory, both groups",
       &kMemory,
       11,
       {{1, 2, -2.5833333333333335, -8.9830204546438406, 2.1352402933651905e-06, 6.4057208800955714e-06},
        {1, 3, -4.666666666666667, -10.013943766940271, 7.2907545638214288e-07, 2.9163018255285715e-06},
        {1, 4, -6.833333333333333, -12.465414338153735, 7.8597790638100815e-08, 3.929889531905041e-07},
        {2, 3, -2.0833333333333335, -8.0157555132749732, 6.4111198604460035e-06, 1.2822239720892007e-05},
        {2, 4, -4.25, -13.951080713020927, 2.438413064094772e-08, 1.4630478384568632e-07},
        {3, 4, -2.1666666666666665, -8.0064629066687161, 6.4822476747502614e-06, 1.2822239720892007e-05}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const anova::TrialComparisons t = anova::trialComparisons(anova::designOf(*c.data));
    ASSERT_TRUE(t.problem.empty());
    ASSERT_EQ(t.pairs.size(), c.pairs.size());
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      const Pair& e = c.pairs[i];
      const anova::TrialPair& r = t.pairs[i];
      SCOPED_TRACE(std::to_string(e.first) + " - " + std::to_string(e.second));
      EXPECT_EQ(r.first + 1, e.first);
      EXPECT_EQ(r.second + 1, e.second);
      EXPECT_NEAR(anova::toDouble(r.meanDifference), e.meanDifference, 1e-14);
      EXPECT_NEAR(r.t, e.t, 1e-12 * std::fabs(e.t));
      EXPECT_EQ(r.df, c.df);
      EXPECT_NEAR(r.p, e.p, 1e-9 * e.p);
      EXPECT_NEAR(r.holmP, e.holmP, 1e-9 * e.holmP);
    }
  }
}

TEST(TrialComparisons, HolmStepsDownOverTheTestedPairsOnly) {
  const std::vector<double> adjusted = anova::holmAdjusted({0.01, NAN, 0.04, 0.03, 0.5});
  // Four tested: 0.01 x 4, 0.03 x 3, 0.04 x 2 (0.08, raised to the 0.09
  // before it), 0.5 x 1.
  ASSERT_EQ(adjusted.size(), 5u);
  EXPECT_DOUBLE_EQ(adjusted[0], 0.04);
  EXPECT_TRUE(std::isnan(adjusted[1]));
  EXPECT_DOUBLE_EQ(adjusted[2], 0.09);
  EXPECT_DOUBLE_EQ(adjusted[3], 0.09);
  EXPECT_DOUBLE_EQ(adjusted[4], 0.5);
  EXPECT_EQ(anova::holmAdjusted({0.6, 0.7}), (std::vector<double>{1, 1}));
}

TEST(TrialComparisons, DifferencesThatDoNotVaryAreNotTested) {
  // Trial 2 is trial 1 plus 3 for every subject; 10^12 added to every value
  // changes no figure.
  for (double shift : {0.0, 1e12}) {
    SCOPED_TRACE(shift);
    const GroupedSubjects data = {
        {{1 + shift, 4 + shift, 2 + shift}, {2 + shift, 5 + shift, 7 + shift}, {6 + shift, 9 + shift, 4 + shift}}};
    const anova::TrialComparisons t = anova::trialComparisons(anova::designOf(data));
    ASSERT_EQ(t.pairs.size(), 3u);
    EXPECT_EQ(t.pairs[0].problem, "the differences do not vary");
    EXPECT_EQ(t.pairs[0].meanDifference, anova::Exact(-3));
    EXPECT_TRUE(std::isnan(t.pairs[0].holmP));
    // The other two pairs are adjusted as two; R's t.test(paired = TRUE)
    // gives t = -0.6575959 and 0.8219949 on 2 df.
    EXPECT_NEAR(t.pairs[1].t, -0.65759594922142905, 1e-12);
    EXPECT_NEAR(t.pairs[2].t, 0.82199493652678646, 1e-12);
    EXPECT_DOUBLE_EQ(t.pairs[2].holmP, std::max(t.pairs[1].holmP, std::min(1.0, t.pairs[2].p)));
    const std::vector<std::string> lines = anova::trialComparisonLines(t, {"BEFORE", "AFTER", "LATER"});
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "BEFORE - AFTER                        -3           -     2        -        -");
    EXPECT_EQ(lines[lines.size() - 2], "Not tested, as their differences do not vary: BEFORE - AFTER.");
    EXPECT_EQ(lines.back(), "No pair of trials differs at the .05 level (Holm).");
  }
}

TEST(TrialComparisons, ThePageLinesOfTheDrugs) {
  const anova::TrialComparisons t = anova::trialComparisons(anova::designOf(kDrugs));
  const std::vector<std::string> lines = anova::trialComparisonLines(t, {"DRUG1", "DRUG2", "DRUG3", "DRUG4"});
  const std::vector<std::string> expected = {
      "WHICH TRIALS DIFFER: PAIRED T TESTS OVER ALL SUBJECTS, HOLM-ADJUSTED P",
      "TRIALS                   MEAN DIFFERENCE           T    DF        P   HOLM P",
      "DRUG1 - DRUG2                        0.8    0.492366     4   0.6483   0.6483",
      "DRUG1 - DRUG3                       10.8    4.191213     4   0.0138   0.0473",
      "DRUG1 - DRUG4                       -5.6   -7.483315     4   0.0017   0.0102",
      "DRUG2 - DRUG3                         10     4.38529     4   0.0118   0.0473",
      "DRUG2 - DRUG4                       -6.4          -4     4   0.0161   0.0473",
      "DRUG3 - DRUG4                      -16.4   -7.363817     4   0.0018   0.0102",
      "Differ at the .05 level (Holm): DRUG1 - DRUG3, DRUG1 - DRUG4, DRUG2 - DRUG3,",
  };
  for (size_t i = 0; i + 1 < expected.size(); ++i) EXPECT_EQ(lines.at(i), expected[i]);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(lines.back(), "DRUG2 - DRUG4, DRUG3 - DRUG4.");
}

TEST(TrialComparisons, OneSubjectIsNoComparison) {
  EXPECT_FALSE(anova::trialComparisons(anova::designOf({{{1, 2, 3}}})).problem.empty());
}

}  // namespace
}  // namespace kov::testing
