#pragma once
// The multiple regression of the last variable on all the others, on the
// correlation matrix a full correlation run has just left in the work
// matrix and on the means and standard deviations of the correlation results.
#include <array>

#include "analysis/correlation.h"

namespace kov {
struct AnalysisSession;

struct RegressionResults {
  int predictors = 0;  // p = NV - 1
  float determinant = 1;
  std::array<float, DataSet::kMaxVariables + 1> weights{};  // raw-unit coefficients b[1..p]
  std::array<float, DataSet::kMaxVariables + 1> predictorCorrelations{};
  float rSquared = 0;
  float multipleR = 0;
  float df1 = 0;
  float df2 = 0;
  float fRatio = 0;
  float constant = 0;
};

// The computation alone: inverts W[1..p][1..p] in place by Gauss-Jordan on
// the diagonal, in order, with no pivot search; row NV keeps the
// correlations with the predicted variable. Needs NV of at least 2. Raises
// 11 for a pivot of 0 or a perfect fit (1 - R squared of 0 or less, as
// rounding may leave it), 5 for a negative R squared.
RegressionResults computeMultipleRegression(const DataSet& data, const CorrelationResults& results,
                                            WorkMatrix& workMatrix);

// The report of a computed regression, line by line on `out` (the screen,
// the printer copy, kov --report).
void writeRegressionReport(OutputDevice& out, const DataSet& data, const RegressionResults& results);

// Why a regression failed, from the place its error was raised at.
enum class RegressionFault { collinear, exactFit, other };
RegressionFault regressionFaultAt(int failingPlace);

// The report, its printer copy and the closing prompt. With fewer than two
// variables, or no more subjects than variables (DF2 of 0 or less), a
// message says why instead of the report.
void multipleRegression(AnalysisSession& session, WorkMatrix& workMatrix);

}  // namespace kov
