#include "analysis/correlation.h"

#include <string>

#include "analysis/analysis_session.h"
#include "analysis/failing_places.h"
#include "analysis/multiple_regression.h"
#include "shell/answers.h"
#include "shell/checked_arithmetic.h"
#include "shell/print.h"
#include "shell/report_copy.h"
#include "shell/screen_pieces.h"

namespace kov {
namespace {

namespace at {
constexpr int sumValue = places::correlation + 1;
constexpr int crossProduct = places::correlation + 2;
constexpr int sumCrossProduct = places::correlation + 3;
constexpr int shifted = places::correlation + 4;
constexpr int sumsProduct = places::correlation + 10;
constexpr int sumsProductOverN = places::correlation + 11;
constexpr int covarianceDifference = places::correlation + 12;
constexpr int covariance = places::correlation + 13;
constexpr int mean = places::correlation + 20;
constexpr int standardDeviation = places::correlation + 21;
constexpr int meanShiftedBack = places::correlation + 22;
constexpr int deviationProduct = places::correlation + 30;
constexpr int correlation = places::correlation + 31;
constexpr int meansLine = places::correlation + 40;
constexpr int cellLine = places::correlation + 42;
constexpr int printerCopy = places::correlation + 41;
}  // namespace at

}  // namespace

void writeCorrelationReport(OutputDevice& out, const DataSet& d, const CorrelationResults& r,
                            CorrelationReportMode mode, const WorkMatrix& w) {
  const int nv = variablesIn(d);
  // A line without a value to picture raises nothing of its own (a failing
  // printer raises at the printer copy's place), so only those with one
  // have a place.
  auto line = [&out](int place = 0) { return Print(out, place); };
  line().end();
  line().end();
  if (mode == CorrelationReportMode::full) {
    line().text("MULTIPLE CORRELATION  ").end();
    line().end();
  }
  line().text("Number of Subjects =").number(d.subjectCount).end();
  line().end();
  line().text("VARIABLE               MEAN         S.D.").end();
  line().text(std::string(44, '-')).end();
  for (int j = 1; j <= nv; ++j) {
    line(at::meansLine)
        .number(static_cast<float>(j))
        .raw(" ")
        .raw(fittedName(d.variableNames[j], 12))
        .picture("########.###", {PictureValue{r.means[j]}, PictureValue{r.standardDeviations[j]}})
        .end();
  }
  if (mode != CorrelationReportMode::full) return;
  line().end();
  line().text("CORRELATION MATRIX").end();
  line().end();
  for (int g = 1; g <= nv; ++g)
    for (int i = g + 1; i <= nv; ++i)
      line(at::cellLine)
          .text("CELL ")
          .number(static_cast<float>(g))
          .text(",")
          .number(static_cast<float>(i))
          .text(" = ")
          .picture("#.###", w[i][g])
          .end();
}

void computeCorrelations(const DataSet& d, CorrelationReportMode mode, WorkMatrix& w, CorrelationResults& r) {
  const int nv = variablesIn(d);
  const int subjects = subjectsIn(d);
  const float n = d.subjectCount;
  std::array<float, DataSet::kMaxVariables + 1> sums{};
  // Every variable is taken less its first subject's value, which leaves
  // its covariances alone: in single precision the raw moments of values far
  // from zero (years, salaries) would cancel to noise in the subtraction
  // below, and a constant variable would leave a rounding residue instead
  // of an exact 0.
  std::array<float, DataSet::kMaxVariables + 1> shifts{};
  std::array<float, DataSet::kMaxVariables + 1> shifted{};
  if (subjects >= 1)
    for (int j = 1; j <= nv; ++j) shifts[j] = d.values[j][1];
  for (int i = 1; i <= nv; ++i)
    for (int j = 1; j <= nv; ++j) w[i][j] = 0;

  // One pass: running sums of the values and of every cross product, the
  // full square rather than one triangle.
  for (int s = 1; s <= subjects; ++s) {
    for (int j = 1; j <= nv; ++j) shifted[j] = checkedSubtract(d.values[j][s], shifts[j], at::shifted);
    for (int j = 1; j <= nv; ++j) {
      sums[j] = checkedAdd(sums[j], shifted[j], at::sumValue);
      for (int i = 1; i <= nv; ++i)
        w[i][j] = checkedAdd(w[i][j], checkedMultiply(shifted[i], shifted[j], at::crossProduct), at::sumCrossProduct);
    }
  }

  // Covariances from the raw moments, divisor N: (Sxy - Sx*Sy/N) / N.
  for (int j = 1; j <= nv; ++j)
    for (int i = 1; i <= nv; ++i) {
      float correction = checkedDivide(checkedMultiply(sums[i], sums[j], at::sumsProduct), n, at::sumsProductOverN);
      w[i][j] = checkedDivide(checkedSubtract(w[i][j], correction, at::covarianceDifference), n, at::covariance);
    }

  for (int j = 1; j <= nv; ++j) {
    r.means[j] = checkedAdd(checkedDivide(sums[j], n, at::mean), shifts[j], at::meanShiftedBack);
    r.standardDeviations[j] = checkedSqrt(w[j][j], at::standardDeviation);
  }

  // Both triangles are divided by the same product, so the matrix stays
  // exactly symmetric.
  for (int j = 1; j <= nv; ++j)
    for (int i = 1; i <= nv; ++i)
      w[i][j] = checkedDivide(w[i][j],
                              checkedMultiply(r.standardDeviations[j], r.standardDeviations[i], at::deviationProduct),
                              at::correlation);

  if (mode == CorrelationReportMode::full)
    for (int g = 1; g <= nv; ++g)
      for (int i = 1; i <= nv; ++i) r.correlations[i][g] = w[i][g];
}

ReportEnd runCorrelationReport(AnalysisSession& s, CorrelationReportMode mode, WorkMatrix& w) {
  s.console.lineEnd();
  computeCorrelations(s.data, mode, w, s.correlation);
  if (mode == CorrelationReportMode::full) s.dataChangedSinceCorrelation = false;
  // The printer question stands directly under the report; the copy is the
  // same text again, nothing recomputed.
  PrintAnswer answer = reportWithPrinterCopy(
      s.console, s.machine.printer(), s.printerCopy, at::printerCopy, QuestionAt::cursor,
      [&](ReportChannel& channel) { writeCorrelationReport(channel.device(), s.data, s.correlation, mode, w); });
  return answer == PrintAnswer::quit ? ReportEnd::userLeft : ReportEnd::finished;
}

void correlationProgram(AnalysisSession& s) {
  Console& con = s.console;
  const ColourTable& c = s.colours;
  drawProgramHeader(s.console, s.colours, std::string(27, ' ') + "CORRELATION PROGRAM");
  con.lineEnd();
  con.setColours(c[introText], c[bodyBackground]);
  Print(con).text("This program computes  means, standard deviations, correlations,").end();
  Print(con).text("and multiple regression. Multiple regression (Mult-R) is an option. ").end();
  con.lineEnd();
  if (!askDataFileLoaded(con, "Have you loaded your data file? Y/N?:")) return;

  con.lineEnd();
  showStatusLabel(s.console, s.colours, "Computing");
  con.setColours(c[headerText], c[bodyBackground]);
  // Kept for this visit: the regression inverts part of it in place.
  WorkMatrix workMatrix{};
  if (runCorrelationReport(s, CorrelationReportMode::full, workMatrix) == ReportEnd::userLeft) return;

  con.lineEnd();
  con.write("Do you want to compute Mult-R? Y/N? :");
  std::string answer = readKeyWithDefault(con, "N");
  if (answerIs(answer, 'Y')) {
    multipleRegression(s, workMatrix);
    return;
  }
  if (answerIs(answer, 'Q')) return;
  con.lineEnd();
  Print(con).text("To return to the main menu, PRESS RETURN. ").end();
  readKeyWithDefault(con, "");
}

}  // namespace kov
