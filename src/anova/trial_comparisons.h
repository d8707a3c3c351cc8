#pragma once
// Which trials differ: every pair of trials compared by the paired t test
// of their differences over all the subjects (in every group), its P
// two-sided, and that P adjusted for all the pairs by Holm's step-down
// method, which holds the chance of any false difference at the level
// without Bonferroni's loss of power. R's pairwise.t.test(paired = TRUE,
// p.adjust.method = "holm") gives the same.
#include <string>
#include <vector>

#include "anova/design_data.h"
#include "anova/exact_number.h"

namespace kov::anova {

struct TrialPair {
  int first = 0;  // trials, from 0; first < second
  int second = 0;
  Exact meanDifference;  // the mean of first - second, exact
  // Not empty: the differences do not vary, so t is not defined; the
  // figures below are NaN and the pair takes no part in the adjustment.
  std::string problem;
  double t = 0;
  int df = 0;  // subjects - 1
  double p = 0;
  double holmP = 0;
};

struct TrialComparisons {
  std::string problem;           // not empty: no comparison can be made
  std::vector<TrialPair> pairs;  // (1,2), (1,3), ..., (2,3), ...
};

// Needs two trials or more and two subjects or more.
TrialComparisons trialComparisons(const DesignData& design);

// Holm's adjustment of the P values given (NaN ones kept NaN and not
// counted): the i-th smallest of the m others is multiplied by m - i + 1,
// then each is made at least the one before it and at most 1.
std::vector<double> holmAdjusted(const std::vector<double>& p);

// The lines of the comparisons, none longer than 79 characters; `names`
// are the trials' variables.
std::vector<std::string> trialComparisonLines(const TrialComparisons& comparisons,
                                              const std::vector<std::string>& names);

}  // namespace kov::anova
