#pragma once
// An F test beside the analysis-of-variance table, its figures exact.
#include <string>

#include "anova/exact_number.h"

namespace kov::anova {

// When `problem` is not empty the test cannot be computed, the sentence
// says why, and the figures mean nothing.
struct FTest {
  std::string problem;
  Exact f;
  Exact df1;
  Exact df2;  // Welch's is a fraction
  double p = 0;
};

inline FTest undefinedTest(std::string why) { return FTest{std::move(why), 0, 0, 0, 0}; }

}  // namespace kov::anova
