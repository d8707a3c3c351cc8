#pragma once
// The report of a least-squares fit: the coefficients with their standard
// errors, t and P, the regression's table of sums of squares, the residual
// standard deviation, R squared, and how near the predictors come to
// being collinear.
#include <string>
#include <vector>

#include "anova/linear_model.h"

namespace kov::anova {

// The lines of the report, none longer than 79 characters, under `heading`.
std::vector<std::string> regressionReportLines(const LinearFit& fit, const std::string& heading);

}  // namespace kov::anova
