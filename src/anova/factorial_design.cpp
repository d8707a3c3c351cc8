#include "anova/factorial_design.h"

#include <algorithm>

#include "anova/anova_report.h"
#include "anova/design_reading.h"
#include "anova/design_screen.h"
#include "anova/extras_page.h"
#include "anova/factorial_anova.h"
#include "anova/factorial_extras.h"
#include "dataset/session.h"
#include "dataset/variable_picker.h"
#include "shell/answers.h"
#include "shell/print.h"
#include "shell/print_question.h"
#include "shell/screen_pieces.h"

namespace kov::anova {
namespace {

std::string designName(const Factors& f) {
  return f.levels.size() == 2 ? "TWO-WAY ANALYSIS OF VARIANCE" : "THREE-WAY ANALYSIS OF VARIANCE";
}

std::string cellsText(const Factors& f) {
  std::string text;
  for (int k : f.levels) text += (text.empty() ? "" : " X ") + std::to_string(k);
  return text;
}

// The cells' column: each factor's level under its name.
// The level's label in the file, or its number.
std::string levelName(const DesignFile& file, size_t factor, int level) {
  if (factor < file.levelLabels.size()) return file.levelLabels[factor][static_cast<size_t>(level)];
  return std::to_string(level + 1);
}

GroupNames cellNames(const Factors& f, const DesignFile& file) {
  GroupNames cells;
  std::vector<size_t> widths;
  for (size_t i = 0; i < f.names.size(); ++i) {
    size_t width = f.names[i].size();
    for (int l = 0; l < f.levels[i]; ++l) width = std::max(width, levelName(file, i, l).size());
    widths.push_back(width + 1);
  }
  for (size_t i = 0; i < f.names.size(); ++i) cells.heading += fittedName(f.names[i], widths[i]);
  for (int c = 0; c < f.cells(); ++c) {
    std::string name;
    const std::vector<int> levels = f.levelsOf(c);
    for (size_t i = 0; i < levels.size(); ++i) name += fittedName(levelName(file, i, levels[i]), widths[i]);
    cells.names.push_back(name);
  }
  return cells;
}

// The levels typed, as A, B and C; false when the user left with Q.
bool askLevels(Session& s, int groups, Factors& factors) {
  Console& con = s.console;
  con.lineEnd();
  Print(con).text("The " + std::to_string(groups) + " groups are the cells of two or three factors, A, B and C,").end();
  Print(con).text("the last factor's levels changing fastest: in 2 x 3 cells, groups 1 to 3").end();
  Print(con).text("are A1 with B1, B2 and B3, groups 4 to 6 are A2 with B1, B2 and B3.").end();
  con.lineEnd();
  const std::string answer = promptedText(con, "Levels of the factors, as 2 x 3 or 2 x 2 x 2");
  if (answerIs(answer, 'Q')) return false;
  factors = lettered(factorLevelsFromText(answer));
  return true;
}

FactorialExtras extrasOf(const DesignData& d, const AnovaTable& table, const Factors& f, const DesignFile& file,
                         const std::string& heading, const std::string& kind) {
  FactorialExtras extras;
  extras.heading = heading;
  extras.sumsOfSquares = kind;
  for (const SourceRow& row : table.rows) {
    if (row.f) extras.effects.push_back({row.source, *row.f, row.df, row.errorDf, false});
    if (row.source == "WITHIN CELLS") {
      extras.meanSquareError = *row.meanSquare;
      extras.errorDf = row.df;
    }
  }
  extras.cells = &d;
  extras.levels = levelMeansOf(d, f);
  for (size_t i = 0; i < extras.levels.size() && i < file.levelLabels.size(); ++i)
    extras.levels[i].labels = file.levelLabels[i];
  return extras;
}

}  // namespace

void runFactorial(Session& s, const DesignFile& f) {
  startScreen(s, "Factorial analysis of variance: the groups as the cells of crossed factors.");
  if (!f.groupSizesProblem.empty()) return refuse(s, f.groupSizesProblem);
  const int groups = static_cast<int>(f.groupSizes.size());
  if (groups < 4)
    return refuse(
        s, "This design needs at least four groups (2 x 2 cells); the data set has " + std::to_string(groups) + ".");
  Factors factors = lettered(f.factorLevels);
  if (!f.factorNames.empty()) factors.names = f.factorNames;
  if (f.factorLevels.empty() && !askLevels(s, groups, factors)) return;
  if (std::string why = factorsProblem(factors, groups); !why.empty()) return refuse(s, why);

  VariableSelection picked;
  if (pickVariable(s.console, picked, f.variableNames, "analyse") == PickOutcome::cancelled) return;
  const int v = wholeNumber(picked.xIndex);
  s.console.lineEnd();
  s.console.write("Sums of squares: type II (hierarchical) or III (effect-coded)? 2/3? :");
  const std::string answer = readKeyWithDefault(s.console, "3");
  if (answerIs(answer, 'Q')) return;
  const SumsOfSquares type = answer == "2" ? SumsOfSquares::typeII : SumsOfSquares::typeIII;

  s.console.lineEnd();
  showStatusLabel(s.console, s.colours, "Computing");
  s.console.setColours(s.colours[bodyText], s.colours[bodyBackground]);
  std::string problem;
  std::optional<DesignData> design = readDesign(s, f, {v}, true, problem);
  if (!design) return say(s, problem);
  const AnovaTable table = factorialAnova(*design, factors, type);
  if (!table.problem.empty()) return say(s, table.problem);

  ReportLabels labels;
  labels.heading = designName(factors) + " OF " + f.variableNames[static_cast<size_t>(v - 1)] + ": " +
                   cellsText(factors) + " CELLS, N = " + std::to_string(f.subjects);
  labels.byGroup = true;
  const std::string kind = sumsOfSquaresName(type) +
                           (type == SumsOfSquares::typeII ? " (HIERARCHICAL)" : " (EFFECT-CODED)") + " SUMS OF SQUARES";
  std::vector<std::string> lines = reportLines(table, labels, cellNames(factors, f));
  // On a line of its own under the heading, which ends at the first empty line.
  lines.insert(std::find(lines.begin(), lines.end(), std::string()), kind);
  lines.emplace_back(kNewPage);
  for (std::string& line : factorialExtrasLines(extrasOf(*design, table, factors, f, labels.heading, kind)))
    lines.push_back(std::move(line));
  if (showReport(s, lines) == PrintAnswer::quit) return;
  waitForDesignMenu(s);
}

}  // namespace kov::anova
