#include "analysis/multiple_regression.h"

#include <string>

#include "analysis/analysis_session.h"
#include "analysis/failing_places.h"
#include "platform/errors.h"
#include "shell/answers.h"
#include "shell/checked_arithmetic.h"
#include "shell/print.h"
#include "shell/report_copy.h"
#include "shell/screen_pieces.h"
#include "shell/three_decimals.h"

namespace kov {
namespace {

namespace at {
constexpr int determinant = places::multipleRegression + 1;
constexpr int pivotDivide = places::multipleRegression + 2;
constexpr int eliminationProduct = places::multipleRegression + 3;
constexpr int elimination = places::multipleRegression + 4;
constexpr int betaProduct = places::multipleRegression + 10;
constexpr int betaSum = places::multipleRegression + 11;
constexpr int rSquaredProduct = places::multipleRegression + 12;
constexpr int rSquaredSum = places::multipleRegression + 13;
constexpr int multipleR = places::multipleRegression + 14;
constexpr int unexplained = places::multipleRegression + 20;
constexpr int fDenominator = places::multipleRegression + 21;
constexpr int perfectFit = places::multipleRegression + 22;
constexpr int fQuotient = places::multipleRegression + 24;
constexpr int fRatio = places::multipleRegression + 23;
constexpr int coefficientProduct = places::multipleRegression + 30;
constexpr int coefficient = places::multipleRegression + 31;
constexpr int meanProduct = places::multipleRegression + 32;
constexpr int meanSum = places::multipleRegression + 33;
constexpr int constant = places::multipleRegression + 34;
constexpr int equationLine = places::multipleRegression + 40;
constexpr int printerCopy = places::multipleRegression + 41;
constexpr int determinantLine = places::multipleRegression + 42;
constexpr int multipleRLine = places::multipleRegression + 43;
constexpr int fLine = places::multipleRegression + 44;
constexpr int predictorLine = places::multipleRegression + 45;
}  // namespace at

// A value as the report shows it. Scaling by 1000 overflows for a value
// beyond a thousandth of the single-precision range: error 6, never an
// infinity written as the largest number.
float shown(float value, int place) { return toThreeDecimals(value, place); }

}  // namespace

void writeRegressionReport(OutputDevice& out, const DataSet& d, const RegressionResults& r) {
  const int nv = r.predictors + 1;
  // A line without a value to show raises nothing of its own (a failing
  // printer raises at the printer copy's place), so only those with one
  // have a place.
  auto line = [&out](int place = 0) { return Print(out, place); };
  line().end();
  line().end();
  line().text("MULTIPLE REGRESSION  ").end();
  line().text("(The last variable is the dependent/predicted variable)").end();
  line().end();
  line(at::determinantLine).text("Determinant= ").number(shown(r.determinant, at::determinantLine)).end();
  line().end();
  line(at::multipleRLine)
      .text("Mult R = ")
      .number(shown(r.multipleR, at::multipleRLine))
      .text("   Mult R^2 = ")
      .number(shown(r.rSquared, at::multipleRLine))
      .end();
  line().end();
  line().text("Is R larger then zero?").end();
  line(at::fLine)
      .text("F = ")
      .number(shown(r.fRatio, at::fLine))
      .text("   DF1 = ")
      .number(r.df1)
      .text("   DF2 = ")
      .number(r.df2)
      .end();
  line().end();
  line().text("Predictor                     Correlation").end();
  line().text("(Indep. var)            (Indep. var vs. Dep. var)").end();
  line().text(std::string(54, '-')).end();
  for (int j = 1; j <= r.predictors; ++j)
    line(at::predictorLine)
        .number(static_cast<float>(j))
        .raw(" ")
        .raw(fittedName(d.variableNames[j], 22))
        .picture("########.###", r.predictorCorrelations[j])
        .end();
  line().end();
  line().text("Regression Equation").end();
  line().end();
  // One statement however long it gets: the item wrap breaks it.
  Print equation = line(at::equationLine);
  equation.text(d.variableNames[nv]).text(" = ");
  for (int j = 1; j <= r.predictors; ++j)
    equation.text(d.variableNames[j]).text(" (").number(shown(r.weights[j], at::equationLine)).text(") + ");
  equation.text("(").number(shown(r.constant, at::equationLine)).text(")").end();
}

namespace {

void closingPrompt(Session& s) {
  s.console.lineEnd();
  Print(s.console).text("To return to main menu, PRESS RETURN ").end();
  readKeyWithDefault(s.console, "");
}

}  // namespace

RegressionResults computeMultipleRegression(const DataSet& d, const CorrelationResults& c, WorkMatrix& w) {
  RegressionResults r;
  const int nv = variablesIn(d);
  const int p = nv - 1;
  r.predictors = p;
  float& det = r.determinant;
  det = 1;

  for (int J = 1; J <= p; ++J) {
    float pivot = w[J][J];
    det = checkedMultiply(pivot, det, at::determinant);
    w[J][J] = 1;
    for (int L = 1; L <= p; ++L) w[L][J] = checkedDivide(w[L][J], pivot, at::pivotDivide);
    for (int I = 1; I <= p; ++I) {
      if (I == J) continue;
      float t = w[J][I];
      w[J][I] = 0;
      for (int K = 1; K <= p; ++K)
        w[K][I] = checkedSubtract(w[K][I], checkedMultiply(t, w[K][J], at::eliminationProduct), at::elimination);
    }
  }

  std::array<float, DataSet::kMaxVariables + 1> beta{};
  for (int J = 1; J <= p; ++J) {
    float sum = 0;
    for (int I = 1; I <= p; ++I)
      sum = checkedAdd(sum, checkedMultiply(w[nv][I], w[I][J], at::betaProduct), at::betaSum);
    beta[J] = sum;
  }
  float rSquared = 0;
  for (int J = 1; J <= p; ++J)
    rSquared = checkedAdd(rSquared, checkedMultiply(beta[J], w[nv][J], at::rSquaredProduct), at::rSquaredSum);
  r.rSquared = rSquared;
  r.multipleR = checkedSqrt(rSquared, at::multipleR);

  r.df1 = d.variableCount - 1;
  r.df2 = d.subjectCount - d.variableCount;
  float unexplained = checkedSubtract(1, rSquared, at::unexplained);
  // A perfect fit: rounding may leave R squared a hair above 1, and the F
  // ratio would come out negative instead of failing as the division by
  // zero it is.
  if (unexplained <= 0) raiseError(ErrorCode::divisionByZero, at::perfectFit);
  float quotient = checkedDivide(rSquared, checkedMultiply(r.df1, unexplained, at::fDenominator), at::fQuotient);
  r.fRatio = checkedMultiply(r.df2, quotient, at::fRatio);

  float sum = 0;
  for (int J = 1; J <= p; ++J) {
    float b = checkedDivide(checkedMultiply(beta[J], c.standardDeviations[nv], at::coefficientProduct),
                            c.standardDeviations[J], at::coefficient);
    r.weights[J] = b;
    sum = checkedAdd(sum, checkedMultiply(b, c.means[J], at::meanProduct), at::meanSum);
  }
  r.constant = checkedSubtract(c.means[nv], sum, at::constant);
  for (int J = 1; J <= p; ++J) r.predictorCorrelations[J] = w[nv][J];
  return r;
}

RegressionFault regressionFaultAt(int place) {
  // A pivot of 0 meets the division of its column; R squared of 1 leaves
  // nothing unexplained.
  if (place == at::pivotDivide) return RegressionFault::collinear;
  if (place == at::perfectFit || place == at::fQuotient) return RegressionFault::exactFit;
  return RegressionFault::other;
}

namespace {

// "1 variable", "8 subjects": a count in the general number form and its noun.
Print& counted(Print& line, float count, const char* one, const char* many) {
  return line.number(count).text(count == 1 ? one : many);
}

// The regression cannot be computed on this data set: why, and the closing
// prompt.
bool refusedForTooFewData(Session& s) {
  const DataSet& d = s.data;
  Console& con = s.console;
  if (variablesIn(d) < 2) {
    // With one variable there is no predictor (the F ratio would be 0/0);
    // with none, nothing to predict.
    con.lineEnd();
    Print(con).text("Multiple regression needs at least two variables: the predictors and, last,").end();
    Print line(con);
    counted(line.text("the dependent variable. This data set has"), d.variableCount, "variable.", "variables.").end();
    closingPrompt(s);
    return true;
  }
  if (d.subjectCount - d.variableCount <= 0) {
    // DF2 would be 0 or less: as many coefficients as subjects fit any
    // data, and R squared and F mean nothing.
    con.lineEnd();
    Print first(con);
    first.text("Multiple regression on").number(d.variableCount).text("variables needs at least");
    counted(first, d.variableCount + 1, "subject.", "subjects.").end();
    Print second(con);
    counted(second.text("This data set has"), d.subjectCount, "subject.", "subjects.").end();
    closingPrompt(s);
    return true;
  }
  return false;
}

}  // namespace

void multipleRegression(AnalysisSession& s, WorkMatrix& w) {
  if (refusedForTooFewData(s)) return;
  RegressionResults r = computeMultipleRegression(s.data, s.correlation, w);
  PrintAnswer answer =
      reportWithPrinterCopy(s.console, s.machine.printer(), s.printerCopy, at::printerCopy, QuestionAt::belowEmptyLine,
                            [&](ReportChannel& channel) { writeRegressionReport(channel.device(), s.data, r); });
  if (answer == PrintAnswer::quit) return;
  closingPrompt(s);
}

}  // namespace kov
