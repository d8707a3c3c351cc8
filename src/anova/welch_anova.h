#pragma once
// Welch's (1951) one-way analysis of variance, which does not assume equal
// variances: each group's mean weighted by n / s^2.
#include "anova/design_data.h"
#include "anova/f_test.h"

namespace kov::anova {

// F with g - 1 and (g^2 - 1) / (3 A) degrees of freedom, A = sum over the
// groups of (1 - w_j / W)^2 / (n_j - 1), and its P, exactly from the
// groups' sums of a design of one trial. Needs two or more groups of at
// least two values each, each with values that vary.
FTest welchAnova(const DesignData& design);

}  // namespace kov::anova
