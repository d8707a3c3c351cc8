#include "anova/design_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "anova/anova_designs.h"
#include "anova/anova_report.h"
#include "anova/design.h"
#include "anova/design_reading.h"
#include "anova/design_screen.h"
#include "anova/extras_page.h"
#include "anova/factorial_design.h"
#include "anova/regression_design.h"
#include "anova/trial_comparisons.h"
#include "dataset/session.h"
#include "dataset/variable_picker.h"
#include "shell/answers.h"
#include "shell/print.h"
#include "shell/print_question.h"
#include "shell/screen_pieces.h"

namespace kov::anova {
namespace {

std::string counted(long long n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

int variablesOf(const DesignFile& f) { return static_cast<int>(f.variableNames.size()); }

void drawMenu(Session& s, const DesignFile& f) {
  Console& con = s.console;
  const ColourTable& c = s.colours;
  drawProgramHeader(con, c, kTitleLine);
  con.setColours(c[bodyText], c[bodyBackground]);
  con.locate(6, 8);
  con.write("Data file " + f.name + ": " + counted(variablesOf(f), "variable") + ", " + counted(f.subjects, "subject") +
            ", " + counted(static_cast<long long>(f.groupSizes.size()), "group"));
  if (!f.groupNames.empty()) {
    // As much of the labels as the row holds; the report gives them all.
    std::string names = "Groups " + f.groupNames;
    if (names.size() > 72) names = names.substr(0, 69) + "...";
    con.locate(7, 8);
    con.write(names);
  }
  con.locate(8, 8);
  con.write("This program offers the following designs: ");
  con.locate(9, 8);
  con.write(std::string(58, '-'));
  con.setColours(c[headerText], c[bodyBackground]);
  static const char* const designs[] = {
      "1. One-way analysis of variance", "2. Repeated measures",     "3. Groups by repeated measures (split plot)",
      "4. Multiple regression",          "5. Polynomial regression", "6. Factorial (the groups as the cells)"};
  const int count = static_cast<int>(std::size(designs));
  for (int i = 0; i < count; ++i) {
    con.locate(10 + i, 18);
    con.write(designs[i]);
  }
  con.setColours(c[bodyText], c[bodyBackground]);
  con.locate(10 + count, 8);
  con.write(std::string(58, '-'));
  if (s.unsavedChanges && f.name == s.data.fileName) {
    // The front end reads the file, not the data set in memory.
    con.setColours(c[headerText], c[bodyBackground]);
    con.locate(14 + count, 2);
    con.write("Changes in memory are not in this file: save them first (data menu choice 5).");
    con.setColours(c[bodyText], c[bodyBackground]);
  }
  con.locate(12 + count, 8);
  con.write("Type the number of the design, RETURN alone to leave :");
}

// What is wrong with the file's groups for a design by group, or empty.
std::string groupsProblemOf(const DesignFile& f) {
  if (!f.groupSizesProblem.empty()) return f.groupSizesProblem;
  return groupsProblem(f.groupSizes);
}

// The trials: all variables, or a number of them picked by name. False when
// the user left with Q; `why` says what is wrong with the number asked for.
bool chooseTrials(Session& s, const DesignFile& f, std::vector<int>& vars, std::string& why) {
  Console& con = s.console;
  const int variables = variablesOf(f);
  const int subjects = static_cast<int>(f.subjects);
  vars.clear();
  con.lineEnd();
  con.write("Use all " + counted(variables, "variable") + " as the trials? Y/N? :");
  std::string answer = readKeyWithDefault(con, "Y");
  if (answerIs(answer, 'Q')) return false;
  if (!answerIs(answer, 'N')) {
    for (int v = 1; v <= variables; ++v) vars.push_back(v);
    why = trialsProblem(variables, subjects);
    return true;
  }
  con.lineEnd();
  answer = promptedText(con, "How many of the variables are the trials (2 to 10)");
  if (answerIs(answer, 'Q')) return false;
  const int trials = wholeNumber(numberFromText(answer));
  why = trialsProblem(trials, subjects);
  if (why.empty() && trials > variables)
    why = "There are " + counted(variables, "variable") + ": at most " + std::to_string(variables) +
          " can be the trials.";
  if (!why.empty()) return true;
  VariableSelection picked;
  for (int t = 1; t <= trials;) {
    if (pickVariable(con, picked, f.variableNames, "use as trial " + std::to_string(t)) == PickOutcome::cancelled)
      return false;
    const int v = wholeNumber(picked.xIndex);
    // A variable is one trial: chosen twice it would be compared with itself.
    if (auto it = std::find(vars.begin(), vars.end(), v); it != vars.end()) {
      Print(con)
          .text(picked.xName + " is trial " + std::to_string(it - vars.begin() + 1) +
                " already; choose another variable.")
          .end();
      continue;
    }
    vars.push_back(v);
    ++t;
  }
  return true;
}

std::vector<std::string> namesOf(const DesignFile& f, const std::vector<int>& vars) {
  std::vector<std::string> names;
  for (int v : vars) names.push_back(f.variableNames[static_cast<size_t>(v - 1)]);
  return names;
}

// The statistics beside the table, from the design's values and the table's F.
ExtrasInput extrasOf(const DesignData& design, const AnovaTable& table, Design kind, const ReportLabels& labels) {
  ExtrasInput extras{kind, labels.heading, &design, {}, labels.trials};
  for (const SourceRow& row : table.rows)
    if (row.f) extras.effects.push_back({row.source, *row.f, row.df, row.errorDf, row.correctedP.has_value()});
  return extras;
}

// Reads the design's values, computes its table and shows the report, and
// on a page of its own the statistics beside the table.
template <class Analyse>
void report(Session& s, const DesignFile& f, const std::vector<int>& vars, bool byGroup, Analyse analyse,
            const ReportLabels& labels, Design kind) {
  s.console.lineEnd();
  showStatusLabel(s.console, s.colours, "Computing");
  s.console.setColours(s.colours[bodyText], s.colours[bodyBackground]);
  std::string problem;
  std::optional<DesignData> design = readDesign(s, f, vars, byGroup, problem);
  if (!design) return say(s, problem);
  const AnovaTable table = analyse(*design);
  if (!table.problem.empty()) return say(s, table.problem);
  std::vector<std::string> lines = reportLines(table, labels);
  lines.emplace_back(kNewPage);
  for (std::string& line : extrasPageLines(extrasOf(*design, table, kind, labels))) lines.push_back(std::move(line));
  if (kind != Design::oneWay) {
    lines.emplace_back("");
    for (std::string& line : trialComparisonLines(trialComparisons(*design), labels.trials))
      lines.push_back(std::move(line));
  }
  if (showReport(s, lines) == PrintAnswer::quit) return;
  waitForDesignMenu(s);
}

void runOneWay(Session& s, const DesignFile& f) {
  startScreen(s, "One-way analysis of variance: one variable across the groups.");
  if (std::string why = groupsProblemOf(f); !why.empty()) return refuse(s, why);
  VariableSelection picked;
  if (pickVariable(s.console, picked, f.variableNames, "analyse") == PickOutcome::cancelled) return;
  const int v = wholeNumber(picked.xIndex);
  ReportLabels labels{"ONE-WAY ANALYSIS OF VARIANCE OF " + f.variableNames[static_cast<size_t>(v - 1)] + ": " +
                          std::to_string(f.groupSizes.size()) + " GROUPS, N = " + std::to_string(f.subjects),
                      true,
                      {},
                      f.groupNames};
  report(
      s, f, {v}, true, [](const DesignData& d) { return oneWayAnova(d); }, labels, Design::oneWay);
}

void runRepeatedMeasures(Session& s, const DesignFile& f) {
  startScreen(s, "Repeated measures: the chosen variables are the trials; groups are ignored.");
  std::vector<int> vars;
  std::string why;
  if (!chooseTrials(s, f, vars, why)) return;
  if (!why.empty()) return refuse(s, why);
  ReportLabels labels{"REPEATED MEASURES ANALYSIS OF VARIANCE: " + std::to_string(vars.size()) + " TRIALS, " +
                          std::to_string(f.subjects) + " SUBJECTS",
                      false,
                      namesOf(f, vars),
                      {}};
  report(
      s, f, vars, false, [](const DesignData& d) { return repeatedMeasuresAnova(d); }, labels,
      Design::repeatedMeasures);
}

void runSplitPlot(Session& s, const DesignFile& f) {
  startScreen(s, "Groups by repeated measures (split plot): the groups by the chosen variables.");
  if (std::string why = groupsProblemOf(f); !why.empty()) return refuse(s, why);
  std::vector<int> vars;
  std::string why;
  if (!chooseTrials(s, f, vars, why)) return;
  if (!why.empty()) return refuse(s, why);
  ReportLabels labels{"GROUPS BY REPEATED MEASURES (SPLIT PLOT): " + std::to_string(f.groupSizes.size()) + " GROUPS, " +
                          std::to_string(vars.size()) + " TRIALS, " + std::to_string(f.subjects) + " SUBJECTS",
                      true, namesOf(f, vars), f.groupNames};
  report(
      s, f, vars, true, [](const DesignData& d) { return splitPlotAnova(d); }, labels, Design::splitPlot);
}

}  // namespace

void designMenu(Session& s, const DesignFile& f) {
  for (;;) {
    drawMenu(s, f);
    const std::string answer = readKeyWithDefault(s.console, "");
    if (answer.empty() || answerIs(answer, 'Q')) return;
    switch (static_cast<Design>(wholeNumber(numberFromText(answer)))) {
      case Design::oneWay: runOneWay(s, f); break;
      case Design::repeatedMeasures: runRepeatedMeasures(s, f); break;
      case Design::splitPlot: runSplitPlot(s, f); break;
      case Design::multipleRegression: runMultipleRegression(s, f); break;
      case Design::polynomialRegression: runPolynomialRegression(s, f); break;
      case Design::factorial: runFactorial(s, f); break;
      default: break;
    }
  }
}

}  // namespace kov::anova
