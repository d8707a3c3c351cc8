#pragma once
// Main-menu choice 2: means, standard deviations and the correlation matrix
// of every variable, then on request the multiple regression. The same
// computation and report, without the matrix, serve the dependent t-test.
#include <array>

#include "dataset/data_set.h"
#include "shell/output_device.h"

namespace kov {
struct AnalysisSession;

// Means, standard deviations (divisor N) and correlations of the last
// correlation run, indexed from 1.
struct CorrelationResults {
  std::array<float, DataSet::kMaxVariables + 1> means{};
  std::array<float, DataSet::kMaxVariables + 1> standardDeviations{};
  std::array<std::array<float, DataSet::kMaxVariables + 1>, DataSet::kMaxVariables + 1> correlations{};
};

// Rows and columns 1..10 are used. It holds in turn the sums of cross
// products, the covariances and the correlations; the multiple regression
// then inverts its predictors' part in place.
using WorkMatrix = std::array<std::array<float, DataSet::kMaxVariables + 1>, DataSet::kMaxVariables + 1>;

enum class CorrelationReportMode { full, descriptiveOnly };
enum class ReportEnd { finished, userLeft };  // userLeft: Q at the printer question

void correlationProgram(AnalysisSession& session);

// Computes, writes the report to the screen, offers the printer copy.
ReportEnd runCorrelationReport(AnalysisSession& session, CorrelationReportMode mode, WorkMatrix& workMatrix);

// The computation alone, in single precision and in the order the report has
// always used (raw moments in one pass, divisor N; each variable taken less
// its first subject's value, the mean given it back). Updates means and
// standard deviations of variables 1..NV; only `full` copies the matrix into
// results.correlations. Raises 11, 5 or 6 through the checked helpers.
void computeCorrelations(const DataSet& data, CorrelationReportMode mode, WorkMatrix& workMatrix,
                         CorrelationResults& results);

// The report of a computed run, line by line on `out`: the screen, the
// printer copy and kov --report all get it from here.
void writeCorrelationReport(OutputDevice& out, const DataSet& data, const CorrelationResults& results,
                            CorrelationReportMode mode, const WorkMatrix& workMatrix);

}  // namespace kov
