#include "program/package_reports.h"

#include <cmath>

#include "analysis/correlation.h"
#include "analysis/dependent_t_test.h"
#include "analysis/independent_t_test.h"
#include "analysis/multiple_regression.h"
#include "analysis/t_critical_values.h"
#include "dataset/variable_picker.h"
#include "platform/errors.h"
#include "program/report_input.h"
#include "shell/checked_arithmetic.h"

namespace kov {
namespace {

std::string variableLabel(const DataSet& d, int v) {
  return "variable " + std::to_string(v) + " (" + shownName(d.variableNames[v]) + ")";
}

// What keeps every variable's standard deviation from being computed, or
// empty: no subjects, or a variable with one value for every subject (its
// correlations would divide by a standard deviation of 0).
std::string spreadProblem(const DataSet& d) {
  if (variablesIn(d) > 0 && subjectsIn(d) == 0) return "the file holds no subjects";
  for (int v = 1; v <= variablesIn(d); ++v) {
    bool constant = true;
    for (int s = 2; s <= subjectsIn(d) && constant; ++s) constant = d.values[v][s] == d.values[v][1];
    if (constant)
      return variableLabel(d, v) + " has the same value for every subject: its standard deviation is 0" +
             (variablesIn(d) > 1 ? " (--columns leaves it out)" : "");
  }
  return {};
}

[[noreturn]] void failedArithmetic(const std::string& what, const KovError& e) {
  cannotCompute(what + " cannot be computed: error " + std::to_string(e.number()) + " (" + errorMessage(e.number()) +
                ") in line " + std::to_string(e.failingPlace()));
}

// The computation, its arithmetic failures said as the one line of status 1.
template <class Work>
auto computed(const std::string& what, Work work) {
  try {
    return work();
  } catch (const KovError& e) {
    failedArithmetic(what, e);
  }
}

int countOf(float n) { return static_cast<int>(std::lround(n)); }

Json descriptiveRows(const DataSet& d, const CorrelationResults& r) {
  Json rows = Json::array();
  for (int j = 1; j <= variablesIn(d); ++j)
    rows.push_back({{"variable", j},
                    {"name", shownName(d.variableNames[j])},
                    {"mean", figure(r.means[j])},
                    {"sd", figure(r.standardDeviations[j])}});
  return rows;
}

Json verdict(const std::string& variable, float t, float df, float comparison) {
  return {{"variable", shownName(variable)},
          {"t", figure(t)},
          {"df", countOf(df)},
          {"critical_value", figure(tCriticalValues[tCriticalIndex(df)])},
          {"different", tExceedsCritical(t, df)},
          {"comparison", figure(comparison)}};
}

int variableNamedOnCommandLine(const DataSet& d, const std::string& typed, const char* option) {
  const int v = variableNamed(namesOf(d), programText(typed).value_or(typed));
  if (v != 0) return v;
  std::string all;
  for (int i = 1; i <= variablesIn(d); ++i) all += (i > 1 ? ", " : "") + shownName(d.variableNames[i]);
  refuseRequest(std::string(option) + ": no variable " + typed + " (the variables are " + all + ")");
}

}  // namespace

Report correlationReport(const ReportRequest&, const DataSet& d) {
  if (std::string why = spreadProblem(d); !why.empty()) cannotCompute("the correlations: " + why);
  WorkMatrix w{};
  CorrelationResults r;
  computed("the correlations", [&] { computeCorrelations(d, CorrelationReportMode::full, w, r); });
  Report report;
  ReportPage page;
  writeCorrelationReport(page.device(), d, r, CorrelationReportMode::full, w);
  report.text = page.text();
  report.tables["sample"] = Json::array({{{"subjects", countOf(d.subjectCount)}}});
  report.tables["descriptives"] = descriptiveRows(d, r);
  Json cells = Json::array();
  for (int g = 1; g <= variablesIn(d); ++g)
    for (int i = g + 1; i <= variablesIn(d); ++i)
      cells.push_back({{"first", g},
                       {"second", i},
                       {"first_name", shownName(d.variableNames[g])},
                       {"second_name", shownName(d.variableNames[i])},
                       {"r", figure(w[i][g])}});
  report.tables["correlations"] = cells;
  return report;
}

Report regressionReport(const ReportRequest&, const DataSet& d) {
  if (variablesIn(d) < 2)
    cannotCompute(
        "the multiple regression needs at least two variables (the predictors and, last, the dependent "
        "variable); the data have " +
        std::to_string(variablesIn(d)));
  if (d.subjectCount - d.variableCount <= 0)
    cannotCompute("the multiple regression on " + std::to_string(variablesIn(d)) + " variables needs at least " +
                  std::to_string(variablesIn(d) + 1) + " subjects; the data have " + std::to_string(subjectsIn(d)));
  if (std::string why = spreadProblem(d); !why.empty()) cannotCompute("the multiple regression: " + why);
  WorkMatrix w{};
  CorrelationResults c;
  computed("the correlations", [&] { computeCorrelations(d, CorrelationReportMode::full, w, c); });
  RegressionResults r;
  try {
    r = computeMultipleRegression(d, c, w);
  } catch (const KovError& e) {
    switch (regressionFaultAt(e.failingPlace())) {
      case RegressionFault::collinear:
        cannotCompute("the multiple regression: the predictors are collinear (their correlation matrix is singular)");
      case RegressionFault::exactFit:
        cannotCompute(
            "the multiple regression: the predictors fit the dependent variable exactly (R squared is 1), "
            "so F is not defined");
      case RegressionFault::other: break;
    }
    failedArithmetic("the multiple regression", e);
  }
  Report report;
  ReportPage page;
  // Its three-decimal steps may overflow.
  computed("the multiple regression", [&] { writeRegressionReport(page.device(), d, r); });
  report.text = page.text();
  const int nv = variablesIn(d);
  report.tables["regression"] = Json::array({{{"dependent", shownName(d.variableNames[nv])},
                                              {"determinant", figure(r.determinant)},
                                              {"multiple_r", figure(r.multipleR)},
                                              {"r_squared", figure(r.rSquared)},
                                              {"f", figure(r.fRatio)},
                                              {"df1", countOf(r.df1)},
                                              {"df2", countOf(r.df2)},
                                              {"constant", figure(r.constant)}}});
  Json predictors = Json::array();
  for (int j = 1; j <= r.predictors; ++j)
    predictors.push_back({{"variable", j},
                          {"name", shownName(d.variableNames[j])},
                          {"correlation", figure(r.predictorCorrelations[j])},
                          {"coefficient", figure(r.weights[j])}});
  report.tables["predictors"] = predictors;
  return report;
}

Report independentTReport(const ReportRequest& request, const DataSet& d) {
  if (!request.variable || !request.groups)
    refuseRequest("ttest needs --variable NAME (the variable to compare) and --groups A,B (the two groups' numbers)");
  const int v = variableNamedOnCommandLine(d, *request.variable, "--variable");
  const int first = request.groups->first, second = request.groups->second;
  const int groups = countOf(d.groupCount);
  if (first == second || first < 1 || second < 1 || first > groups || second > groups)
    refuseRequest("--groups takes two different group numbers of 1.." + std::to_string(groups) + " (the data have " +
                  std::to_string(groups) + (groups == 1 ? " group)" : " groups)"));
  for (int g : {first, second}) {
    const int n = countOf(d.groupSizes[g]);
    if (n < 2)
      cannotCompute("the t-test: group " + std::to_string(g) + " has " + std::to_string(n) +
                    (n == 1 ? " subject" : " subjects") + "; its standard deviation needs at least 2");
  }
  IndependentTResult r = computed("the t-test", [&] { return sumIndependentGroups(d, v, first, second); });
  computed("the t-test", [&] { completeGroupStatistics(r); });
  if (r.first.sumOfSquaredDeviations == 0 && r.second.sumOfSquaredDeviations == 0)
    cannotCompute("the t-test: " + variableLabel(d, v) +
                  " has one value within each group, so the pooled standard deviation is 0");
  computed("the t-test", [&] { completePooledT(r); });
  Report report;
  ReportPage page;
  writeIndependentTHeading(page.device(), d.variableNames[v]);
  writeIndependentTGroups(page.device(), first, second, r);
  writeTDecision(page.device(), r.t, r.df, kIndependentTQuantity, 0);
  report.text = page.text();
  Json rows = Json::array();
  for (auto [g, s] : {std::pair{first, &r.first}, std::pair{second, &r.second}})
    rows.push_back({{"group", g}, {"n", countOf(s->n)}, {"mean", figure(s->mean)}, {"sd", figure(s->sd)}});
  report.tables["groups"] = rows;
  report.tables["test"] = Json::array({verdict(d.variableNames[v], r.t, r.df, 0)});
  return report;
}

Report dependentTReport(const ReportRequest& request, DataSet d) {
  int a = 0;
  if (!request.variables.empty()) {
    if (request.variables.size() != 2)
      refuseRequest("--variables takes two variables, X,Y: the test is on Y - X, as --variables PRE,POST");
    const int x = variableNamedOnCommandLine(d, request.variables[0], "--variables");
    const int y = variableNamedOnCommandLine(d, request.variables[1], "--variables");
    if (variablesIn(d) >= DataSet::kMaxVariables)
      refuseRequest("the data have 10 variables: no room for the differences " + request.variables[1] + " - " +
                    request.variables[0] + " (--columns leaves some out)");
    a = variablesIn(d) + 1;
    for (int s = 1; s <= subjectsIn(d); ++s)
      d.values[a][s] = computed("the differences", [&] { return checkedSubtract(d.values[y][s], d.values[x][s], 0); });
    d.variableNames[a] = d.variableNames[y].substr(0, 3) + "-" + d.variableNames[x].substr(0, 3);
    d.variableCount = static_cast<float>(a);
  } else {
    a = findDifferenceVariable(d);
    if (a == 0)
      refuseRequest(
          "paired needs --variables X,Y (the test is on Y - X, as --variables PRE,POST), or a variable "
          "of differences named DIF...");
  }
  if (subjectsIn(d) < 2)
    cannotCompute("the paired t-test needs at least 2 subjects; the data have " + std::to_string(subjectsIn(d)));
  if (std::string why = spreadProblem(d); !why.empty()) cannotCompute("the paired t-test: " + why);
  const float comparison = request.mu.value_or(0.0f);
  WorkMatrix w{};
  CorrelationResults r;
  computed("the descriptive statistics", [&] { computeCorrelations(d, CorrelationReportMode::descriptiveOnly, w, r); });
  const float t = computed("the paired t-test",
                           [&] { return pairedT(r.means[a], r.standardDeviations[a], d.subjectCount, comparison); });
  const float df = d.subjectCount - 1;
  Report report;
  ReportPage page;
  writeCorrelationReport(page.device(), d, r, CorrelationReportMode::descriptiveOnly, w);
  writeTDecision(page.device(), t, df, kDependentTQuantity, comparison);
  report.text = page.text();
  report.tables["sample"] = Json::array({{{"subjects", countOf(d.subjectCount)}}});
  report.tables["descriptives"] = descriptiveRows(d, r);
  report.tables["test"] = Json::array({verdict(d.variableNames[a], t, df, comparison)});
  return report;
}

}  // namespace kov
