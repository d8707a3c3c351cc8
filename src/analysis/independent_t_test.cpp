#include "analysis/independent_t_test.h"

#include <cmath>
#include <string>

#include "analysis/failing_places.h"
#include "analysis/t_critical_values.h"
#include "dataset/session.h"
#include "dataset/variable_picker.h"
#include "shell/answers.h"
#include "shell/checked_arithmetic.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"
#include "shell/three_decimals.h"

namespace kov {
namespace {

namespace at {
constexpr int sum = places::independentTTest + 1;
constexpr int square = places::independentTTest + 2;
constexpr int sumOfSquares = places::independentTTest + 3;
constexpr int shifted = places::independentTTest + 4;
constexpr int mean = places::independentTTest + 10;
constexpr int meanForSS = places::independentTTest + 11;
constexpr int ssProduct = places::independentTTest + 12;
constexpr int ss = places::independentTTest + 13;
constexpr int nMinusOne = places::independentTTest + 14;
constexpr int variance = places::independentTTest + 15;
constexpr int sd = places::independentTTest + 16;
constexpr int meanShiftedBack = places::independentTTest + 17;
constexpr int df = places::independentTTest + 20;
constexpr int pooledSum = places::independentTTest + 21;
constexpr int pooledVariance = places::independentTTest + 22;
constexpr int pooledSd = places::independentTTest + 23;
constexpr int inverseFirst = places::independentTTest + 24;
constexpr int inverseSecond = places::independentTTest + 25;
constexpr int inverseSum = places::independentTTest + 26;
constexpr int sizeFactor = places::independentTTest + 27;
constexpr int standardError = places::independentTTest + 28;
constexpr int meanDifference = places::independentTTest + 29;
constexpr int t = places::independentTTest + 30;
constexpr int shownT = places::independentTTest + 31;
constexpr int tableLine = places::independentTTest + 40;
}  // namespace at

GroupStatistics groupStatistics(const DataSet& d, int variable, int group) {
  GroupStatistics g;
  g.n = d.groupSizes[group];
  // The group's subjects in the running numbering, kept inside the table.
  int firstSubject = subjectNumberOf(d, group, 1);
  int lastSubject = subjectNumberOf(d, group, wholeNumber(g.n));
  if (firstSubject < 1) firstSubject = 1;
  if (lastSubject > DataSet::kMaxSubjects) lastSubject = DataSet::kMaxSubjects;
  // The sums are of the values less the group's first value: values far
  // from zero (years, salaries) would otherwise cancel in single precision
  // when the sum of squares and the squared sum are subtracted.
  if (firstSubject <= lastSubject) g.shift = d.values[variable][firstSubject];
  for (int s = firstSubject; s <= lastSubject; ++s) {
    float v = checkedSubtract(d.values[variable][s], g.shift, at::shifted);
    g.sum = checkedAdd(g.sum, v, at::sum);
    g.sumOfSquares = checkedAdd(g.sumOfSquares, checkedMultiply(v, v, at::square), at::sumOfSquares);
  }
  return g;
}

void completeStatistics(GroupStatistics& g) {
  g.mean = checkedAdd(checkedDivide(g.sum, g.n, at::mean), g.shift, at::meanShiftedBack);
  g.sumOfSquaredDeviations = checkedSubtract(
      g.sumOfSquares, checkedMultiply(g.sum, checkedDivide(g.sum, g.n, at::meanForSS), at::ssProduct), at::ss);
  g.sd = checkedSqrt(checkedDivide(g.sumOfSquaredDeviations, checkedSubtract(g.n, 1, at::nMinusOne), at::variance),
                     at::sd);
}

// A group number as typed: a whole number of 1..groupCount, or 0 for
// anything else (a fraction selects no group's subjects sensibly).
int groupNumber(const DataSet& d, const std::string& answer) {
  float n = numberFromText(answer);
  if (n != std::floor(n) || n < 1 || n > d.groupCount || n > DataSet::kMaxGroups) return 0;
  return static_cast<int>(n);
}

void groupLine(OutputDevice& con, int group, const GroupStatistics& g) {
  Print(con, at::tableLine)
      .text(std::string(9, ' '))
      .number(static_cast<float>(group))
      .picture("########.##", {PictureValue{g.mean}, PictureValue{g.sd}})
      .text("   ")
      .number(g.n)
      .end();
}

float pooledT(const GroupStatistics& a, const GroupStatistics& b, float df) {
  float pooled =
      checkedSqrt(checkedDivide(checkedAdd(a.sumOfSquaredDeviations, b.sumOfSquaredDeviations, at::pooledSum), df,
                                at::pooledVariance),
                  at::pooledSd);
  float sizes = checkedSqrt(
      checkedAdd(checkedDivide(1, a.n, at::inverseFirst), checkedDivide(1, b.n, at::inverseSecond), at::inverseSum),
      at::sizeFactor);
  float t = checkedDivide(checkedSubtract(a.mean, b.mean, at::meanDifference),
                          checkedMultiply(pooled, sizes, at::standardError), at::t);
  // Scaling by 1000 overflows for a t beyond a thousandth of the range: that
  // is error 6 here, not an infinity shown as a number.
  return toThreeDecimals(std::fabs(t), at::shownT);
}

float degreesOfFreedom(const DataSet& d, int first, int second) {
  return checkedSubtract(checkedAdd(d.groupSizes[first], d.groupSizes[second], at::df), 2, at::df);
}

}  // namespace

IndependentTResult sumIndependentGroups(const DataSet& d, int variable, int first, int second) {
  IndependentTResult r;
  r.df = degreesOfFreedom(d, first, second);
  r.first = groupStatistics(d, variable, first);
  r.second = groupStatistics(d, variable, second);
  return r;
}

void completeGroupStatistics(IndependentTResult& r) {
  completeStatistics(r.first);
  completeStatistics(r.second);
}

void completePooledT(IndependentTResult& r) { r.t = pooledT(r.first, r.second, r.df); }

IndependentTResult computeIndependentT(const DataSet& d, int variable, int first, int second) {
  IndependentTResult r = sumIndependentGroups(d, variable, first, second);
  completeGroupStatistics(r);
  completePooledT(r);
  return r;
}

void independentTTest(Session& s) {
  Console& con = s.console;
  const ColourTable& c = s.colours;
  con.clearScreen();
  Print(con).text("                            INDEPENDENT T - TEST").end();
  con.lineEnd();
  con.lineEnd();
  Print(con)
      .text(
          "This routine compares two groups on a single variable to see if the difference  between the means is "
          "zero.")
      .end();
  con.lineEnd();
  con.setColours(c[headerText], std::nullopt);
  con.lineEnd();
  if (!askDataFileLoaded(con)) return;

  con.lineEnd();
  if (pickVariable(s, "test") == PickOutcome::cancelled) return;
  const int variable = wholeNumber(s.selection.xIndex);

  con.lineEnd();
  Print(con).text("Enter the numbers of the two groups you wish to compare").end();
  int first = 0, second = 0;
  for (;;) {
    con.lineEnd();
    std::string firstAnswer = promptedText(con, "First Group number");
    std::string secondAnswer = promptedText(con, "Second Group number");
    if (answerIs(firstAnswer, 'Q')) return;
    first = groupNumber(s.data, firstAnswer);
    second = groupNumber(s.data, secondAnswer);
    if (first != 0 && second != 0 && first != second) break;
    Print(con).text("INPUT ERROR").end();
  }

  // The steps of computeIndependentT with the screen between them, so a
  // failing statistic shows its error under the table's heading.
  IndependentTResult r = sumIndependentGroups(s.data, variable, first, second);
  con.clearScreen();
  writeIndependentTHeading(con, s.data.variableNames[variable]);
  completeGroupStatistics(r);
  writeIndependentTGroups(con, first, second, r);
  completePooledT(r);
  reportTDecision(s, r.t, r.df, kIndependentTQuantity, 0);
}

void writeIndependentTHeading(OutputDevice& con, const std::string& variableName) {
  con.lineEnd();
  Print(con).text("T-test analysis for variable - ").text(variableName).text(":").end();
  con.lineEnd();
  Print(con).text("        GROUP     MEAN       SD        N").end();
  Print(con).text("     " + std::string(39, '_')).end();
  con.lineEnd();
}

void writeIndependentTGroups(OutputDevice& con, int first, int second, const IndependentTResult& r) {
  groupLine(con, first, r.first);
  groupLine(con, second, r.second);
  Print(con).text("     " + std::string(40, '_')).end();
}

}  // namespace kov
