#pragma once
// How large an effect is, from its exact F and degrees of freedom (so from
// the table's own sums of squares, which F carries exactly).
#include <optional>
#include <string>

#include "anova/exact_number.h"

namespace kov::anova {

// An effect of the table that has an F: its source, F and degrees of freedom.
struct TestedEffect {
  std::string source;
  Exact f;
  int df = 0;
  int errorDf = 0;
  bool withinSubjects = false;  // its P is corrected for sphericity
};

// SS effect / (SS effect + SS error) = F df / (F df + error df). In the
// one-way design it is eta squared, SS between / SS total (R squared).
// Nothing when the degrees of freedom are not positive.
std::optional<Exact> partialEtaSquared(const Exact& f, int df, int errorDf);

// The one-way design's omega squared, (SS between - df between MS within) /
// (SS total + MS within) = df (F - 1) / (df (F - 1) + N), N the number of
// values. Negative when F < 1, as the estimate is.
std::optional<Exact> omegaSquared(const Exact& f, int df, int errorDf);

}  // namespace kov::anova
