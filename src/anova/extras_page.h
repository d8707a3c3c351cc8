#pragma once
// The page that follows the analysis-of-variance table: how large the
// effects are, whether the design's assumptions hold (equal variances,
// sphericity), Welch's test where they do not, and which groups differ.
// It is built from plain values, so it does not depend on how the table
// computes its own figures.
#include <string>
#include <vector>

#include "anova/design.h"
#include "anova/effect_sizes.h"
#include "anova/group_values.h"

namespace kov::anova {

struct ExtrasInput {
  Design design = Design::oneWay;
  std::string heading;  // the table's heading, repeated at the top of the page
  int trials = 1;       // the one-way design has one value a subject
  // Each group's values subject by subject, [group][subject * trials +
  // trial]: as flat as the values are read, so that a large one-way design
  // costs no more than its values. Nothing on the page changes when one
  // constant is added to every value, so these may be the values' distances
  // from any one of them (which keeps the digits of values that lie close
  // together far from 0).
  GroupValues values;
  std::vector<TestedEffect> effects;  // in the table's order
};

// The page's lines, none longer than 79 characters, its heading first.
std::vector<std::string> extrasPageLines(const ExtrasInput& input);

}  // namespace kov::anova
