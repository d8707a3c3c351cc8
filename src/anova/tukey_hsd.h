#pragma once
// Which groups differ: Tukey's honestly significant difference for every
// pair of groups, in the Tukey-Kramer form where the sizes differ, judged
// by the studentized range of all the groups' means.
#include <string>
#include <vector>

#include "anova/design_data.h"
#include "anova/exact_number.h"

namespace kov::anova {

struct TukeyPair {
  int first = 0;  // groups, from 0; first < second
  int second = 0;
  Exact difference;  // mean of first - mean of second, exactly
  Exact lower;       // the 95% simultaneous confidence interval: exact
  Exact upper;       // but for q(.05) times the standard error
  double p = 0;      // adjusted for all the pairs
};

struct TukeyComparisons {
  // Not empty: the comparisons cannot be made, and this says why.
  std::string problem;
  Exact meanSquareError;         // the pooled variance within the groups
  int df = 0;                    // its degrees of freedom, N - g
  double criticalQ = 0;          // q(.05; g, df)
  std::vector<TukeyPair> pairs;  // (1,2), (1,3), ..., (2,3), ...
};

// Each pair's difference d, its standard error se = sqrt(MSE / 2 (1/n_i +
// 1/n_j)), the interval d -/+ q(.05) se and P = P(Q > |d| / se), on the
// values of a design of one trial or on each subject's mean over the
// trials. Needs 2 to 100 groups, at least one subject each, more subjects
// than groups and values that vary within the groups.
TukeyComparisons tukeyHsd(const DesignData& design);

}  // namespace kov::anova
