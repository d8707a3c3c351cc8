#pragma once
// The front end's values as plain numbers: each group's values, or each
// group's subjects with a value per trial (the designs and the tests take
// them so; the designs hold them exactly in a DesignData).
#include <vector>

namespace kov::anova {

// values[g][i]: group g, subject i (both from 0).
using GroupValues = std::vector<std::vector<double>>;
// values[g][i][t]: group g, subject i of that group, trial t (all from 0).
using GroupedSubjects = std::vector<std::vector<std::vector<double>>>;

}  // namespace kov::anova
