#pragma once
// Whether the groups' variances are equal: Levene's test in the form of
// Brown and Forsythe (1974), the one-way analysis of variance of each
// value's absolute distance from its group's median. It keeps its level
// with skewed data, where the distances from the means do not.
#include "anova/design_data.h"
#include "anova/f_test.h"

namespace kov::anova {

// F with g - 1 and N - g degrees of freedom and its P, exactly on the
// values as written: of a design with one trial its values, of a design
// with trials each subject's mean over them. Needs two or more groups,
// more subjects than groups, and distances from the medians that vary
// within some group.
FTest leveneTest(const DesignData& design);

}  // namespace kov::anova
