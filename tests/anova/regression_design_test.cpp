// The front end's regression designs: the report of each NIST linear-
// regression set holds every certified figure to its last printed digit, a
// published regression's t and P as R's summary(lm) gives them, what an
// exact fit and collinear predictors say, and the road through the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "anova/anova_front_end.h"
#include "anova/exact_form.h"
#include "anova/linear_model.h"
#include "anova/regression_report.h"
#include "nist_lls.h"
#include "support/routine_session.h"

namespace kov::testing {
namespace {

using anova::CrossProducts;
using anova::decimalFromText;
using anova::ExactDecimal;
using anova::LinearFit;

// The tokens after `name` on the report line that begins with it and a blank.
std::vector<std::string> tokensOf(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines) {
    if (line.rfind(name + " ", 0) != 0) continue;
    std::istringstream in(line.substr(name.size()));
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
  }
  return {};
}

// What follows `prefix` on its line, up to the next blank.
std::string after(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (size_t at = line.find(prefix); at != std::string::npos) {
      const std::string rest = line.substr(at + prefix.size());
      return rest.substr(0, rest.find(' '));
    }
  return "";
}

// The certified value as the report prints a figure: seven significant
// digits, in fixed notation where it fits the column's `width`.
std::string printed(const std::string& certified, size_t width) {
  return anova::columnForm(anova::roundedDigits(anova::exactOf(decimalFromText(certified))), width);
}
// The widths of the coefficients' columns, of the table's sums of squares
// and mean squares, of F, and of a figure in a sentence.
constexpr size_t kCoefficient = 16, kSquares = 14, kF = 13, kSentence = 30;

TEST(RegressionReport, EveryNistSetPrintsItsCertifiedFiguresToTheLastPrintedDigit) {
  const struct {
    const char* name;
    int degree;
    bool intercept;
  } cases[] = {{"Norris", 1, true},   {"Pontius", 2, true},  {"NoInt1", 1, false},  {"NoInt2", 1, false},
               {"Filip", 10, true},   {"Longley", 0, true},  {"Wampler1", 5, true}, {"Wampler2", 5, true},
               {"Wampler3", 5, true}, {"Wampler4", 5, true}, {"Wampler5", 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NistSet set = readNist(c.name);
    std::vector<std::string> names;
    const LinearFit fit = fitOf(set.rows, c.degree, c.intercept, names);
    ASSERT_EQ(fit.problem, "");
    const std::vector<std::string> lines = anova::regressionReportLines(fit, "TEST");
    const bool exact = set.f == "Infinity";
    for (size_t i = 0; i < set.estimates.size(); ++i) {
      const std::string name = c.intercept ? (i == 0 ? "(Intercept)" : names[i - 1]) : names[i];
      SCOPED_TRACE(name);
      const std::vector<std::string> t = tokensOf(lines, name);
      ASSERT_EQ(t.size(), exact ? 2u : 4u);  // estimate, standard error (t, P)
      EXPECT_EQ(t[0], printed(set.estimates[i], kCoefficient));
      EXPECT_EQ(t[1], printed(set.deviations[i], kCoefficient));
    }
    const std::vector<std::string> regression = tokensOf(lines, "Regression");
    const std::vector<std::string> residual = tokensOf(lines, "Residual");
    ASSERT_EQ(regression.size(), exact ? 3u : 5u);  // SS, DF, MS (F, P)
    ASSERT_GE(residual.size(), 2u);
    EXPECT_EQ(regression[0], printed(set.regressionSs, kSquares));
    EXPECT_EQ(regression[1], set.regressionDf);
    EXPECT_EQ(regression[2], printed(set.regressionMs, kSquares));
    if (!exact) {
      EXPECT_EQ(regression[3], printed(set.f, kF));
    }
    EXPECT_EQ(residual[0], printed(set.residualSs, kSquares));
    EXPECT_EQ(residual[1], set.residualDf);
    EXPECT_EQ(after(lines, "RESIDUAL STANDARD DEVIATION = "), printed(set.residualDeviation, kSentence));
    EXPECT_EQ(after(lines, "R SQUARED = "), printed(set.rSquared, kSentence));
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("The fit is exact: the residual sum"); }),
              exact);
  }
}

// R 4.2: summary(lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc., stackloss)),
// computed apart: t and P of each coefficient, F with its P, R squared.
TEST(RegressionReport, StacklossAsRsSummaryGivesIt) {
  const std::vector<std::vector<std::string>> stackloss = {
      {"42", "80", "27", "89"}, {"37", "80", "27", "88"}, {"37", "75", "25", "90"}, {"28", "62", "24", "87"},
      {"18", "62", "22", "87"}, {"18", "62", "23", "87"}, {"19", "62", "24", "93"}, {"20", "62", "24", "93"},
      {"15", "58", "23", "87"}, {"14", "58", "18", "80"}, {"14", "58", "18", "89"}, {"13", "58", "17", "88"},
      {"11", "58", "18", "82"}, {"12", "58", "19", "93"}, {"8", "50", "18", "89"},  {"7", "50", "18", "86"},
      {"8", "50", "19", "72"},  {"8", "50", "19", "79"},  {"9", "50", "20", "80"},  {"15", "56", "20", "82"},
      {"15", "70", "20", "91"}};
  std::vector<std::string> names;
  LinearFit fit = fitOf(stackloss, 0, true, names);
  const std::vector<std::string> lines = anova::regressionReportLines(fit, "TEST");
  const struct {
    const char* name;
    const char *estimate, *error, *t, *p;
  } rows[] = {{"(Intercept)", "-39.91967", "11.896", "-3.355723", "0.0038"},
              {"x1", "0.7156402", "0.1348582", "5.306613", "<.0001"},
              {"x2", "1.295286", "0.3680243", "3.519567", "0.0026"},
              {"x3", "-0.1521225", "0.156294", "-0.9733098", "0.3440"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(tokensOf(lines, r.name), (std::vector<std::string>{r.estimate, r.error, r.t, r.p}));
  }
  const std::vector<std::string> regression = tokensOf(lines, "Regression");
  ASSERT_EQ(regression.size(), 5u);
  EXPECT_EQ(regression[3], "59.90223");
  EXPECT_EQ(regression[4], "<.0001");
  EXPECT_EQ(after(lines, "RESIDUAL STANDARD DEVIATION = "), "3.243364");
  EXPECT_EQ(after(lines, "R SQUARED = "), "0.9135769");
  EXPECT_EQ(after(lines, "ADJUSTED R SQUARED = "), "0.8983258");
  EXPECT_EQ(after(lines, "LARGEST VARIANCE INFLATION FACTOR = "), "2.906484");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Significant at the .05 level: the regression, x1 and x2."),
            lines.end());
}

// A data file of the values as written, every digit kept.
std::string dataFile(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows) {
  std::string out = " " + std::to_string(names.size()) + "  " + std::to_string(rows.size()) + "  1  " +
                    std::to_string(rows.size()) + " \r\n";
  for (const std::string& n : names) out += n + "\r\n";
  for (const auto& row : rows) {
    for (const std::string& v : row) out += " " + v;
    out += "\r\n";
  }
  return out;
}

struct FrontEnd {
  RoutineSession run;
  RoutineSession::Outcome go(const std::string& keys) {
    return run.call(keys, [](Session& s) { s.recovery.runAtTop([&] { runAnovaFrontEnd(s, "DATA.DAT"); }); });
  }
};

TEST(RegressionDesign, FilipThroughTheKeysToThePrinter) {
  FrontEnd fe;
  std::vector<std::vector<std::string>> rows;
  for (const auto& r : readNist("Filip").rows) rows.push_back({r[1], r[0]});
  fe.run.writeFile("DATA.DAT", dataFile({"X", "Y"}, rows));
  // Design 5, the predictor, the dependent variable, degree 10, an
  // intercept; Return at the pause, Y to the printer, Return, leave.
  ASSERT_EQ(fe.go("5\rX\rY\r10\r\r\ry\r\r\r"), RoutineSession::Outcome::returned) << fe.run.transcript();
  const std::string& p = fe.run.printed();
  EXPECT_EQ(p.rfind("POLYNOMIAL REGRESSION OF Y ON X, DEGREE 10: N = 82\r\n", 0), 0u) << p;
  EXPECT_NE(p.find("\r\n(Intercept)                    -1467.49        298.0845     -4.923065    <.0001\r\n"),
            std::string::npos)
      << p;
  EXPECT_NE(p.find("\r\nX^10                     -0.00004029625  0.000008966328     -4.494175    <.0001\r\n"),
            std::string::npos);
  EXPECT_NE(p.find("\r\nR SQUARED = 0.9967274   ADJUSTED R SQUARED = 0.9962665\r\n"), std::string::npos);
  EXPECT_NE(p.find("\r\nLARGEST VARIANCE INFLATION FACTOR = "), std::string::npos);
}

TEST(RegressionDesign, ChosenPredictorsThroughTheOriginAndWhatCannotBeFitted) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;  // A, B, C
    std::string keys;
    const char* shown;
  };
  const std::vector<std::vector<std::string>> good = {
      {"1", "2", "3.5"}, {"2", "1", "4"}, {"3", "5", "9.25"}, {"4", "3", "8"}, {"5", "8", "13.5"}};
  const std::vector<std::vector<std::string>> twice = {
      {"1", "2", "3"}, {"2", "4", "5"}, {"3", "6", "4"}, {"4", "8", "9"}};
  const Case cases[] = {
      {"A on C through the origin", good, "4\rN\rA\r1\rC\rN\r",
       "MULTIPLE REGRESSION OF A ON C: N = 5, THROUGH THE ORIGIN"},
      {"the usual model", good, "4\r\r\r", "MULTIPLE REGRESSION OF C ON A AND B: N = 5"},
      {"B is twice A", twice, "4\r\r\r", "B is an exact combination of the intercept and the predictors before it."},
      {"the dependent variable chosen as a predictor", good, "4\rN\rC\r1\rC\rA\r\r",
       "C is in the model already; choose another variable."},
      {"a degree past the highest", good, "5\rA\rC\r11\r", "The degree is a whole number from 1 to 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd fe;
    fe.run.writeFile("DATA.DAT", dataFile({"A", "B", "C"}, c.rows));
    fe.go(c.keys + "\r\r\r\r\r\r\r\r");
    EXPECT_TRUE(fe.run.shown(c.shown)) << fe.run.transcript();
  }
}

}  // namespace
}  // namespace kov::testing
