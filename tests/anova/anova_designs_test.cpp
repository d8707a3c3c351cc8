// The three designs' arithmetic: textbook tables to their printed digits,
// random layouts against a separate computation, and the designs that
// cannot be analysed.
#include "anova/anova_designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "anova/anova_report.h"
#include "anova/f_distribution.h"
#include "anova_reference.h"

namespace kov::testing {
namespace {

using anova::AnovaTable;
using anova::GroupedSubjects;
using anova::SourceRow;

double real(const anova::Exact& x) { return anova::toDouble(x); }
double real(const std::optional<anova::Exact>& x) { return anova::toDouble(x.value()); }
double sdOf(const anova::CellStatistics& c) { return std::sqrt(real(c.variance)); }

// One value per subject, as the one-way design takes them.
GroupedSubjects singleValues(const std::vector<std::vector<double>>& groups) {
  GroupedSubjects layout;
  for (const auto& g : groups) {
    layout.emplace_back();
    for (double y : g) layout.back().push_back({y});
  }
  return layout;
}

// A value rounded to `places` decimals, as a textbook prints it.
double printed(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

struct Expected {
  const char* source;
  double sumOfSquares;
  int df;
  double f;    // NAN: no test on this row
  int places;  // decimals the textbook prints the sum of squares and F with
};

void expectTable(const AnovaTable& t, const std::vector<Expected>& rows) {
  ASSERT_TRUE(t.problem.empty()) << t.problem;
  ASSERT_EQ(t.rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Expected& e = rows[i];
    const SourceRow& r = t.rows[i];
    SCOPED_TRACE(e.source);
    EXPECT_EQ(r.source, e.source);
    EXPECT_DOUBLE_EQ(printed(real(r.sumOfSquares), e.places), e.sumOfSquares);
    EXPECT_EQ(r.df, e.df);
    if (std::isnan(e.f)) {
      EXPECT_FALSE(r.f);
    } else {
      ASSERT_TRUE(r.f);
      EXPECT_DOUBLE_EQ(printed(real(r.f), e.places), e.f);
    }
  }
}

TEST(AnovaTextbook, OneWayFiveGroupsOfTen) {
  // Howell, Statistical Methods for Psychology: Eysenck's (1974) recall of
  // words under five instructions, ten subjects each.
  const AnovaTable t = anova::oneWayAnova(singleValues({{9, 8, 6, 8, 10, 4, 6, 5, 7, 7},
                                                        {7, 9, 6, 6, 6, 11, 6, 3, 8, 7},
                                                        {11, 13, 8, 6, 14, 11, 13, 13, 10, 11},
                                                        {12, 11, 16, 11, 9, 23, 12, 10, 19, 11},
                                                        {10, 19, 14, 5, 10, 11, 14, 15, 11, 11}}));
  expectTable(
      t,
      {{"BETWEEN GROUPS", 351.52, 4, 9.08, 2}, {"WITHIN GROUPS", 435.30, 45, NAN, 2}, {"TOTAL", 786.82, 49, NAN, 2}});
  EXPECT_DOUBLE_EQ(printed(real(t.rows[0].meanSquare), 2), 87.88);
  EXPECT_DOUBLE_EQ(printed(real(t.rows[1].meanSquare), 3), 9.673);
  ASSERT_EQ(t.cells.size(), 5u);
  EXPECT_DOUBLE_EQ(real(t.cells[3].mean), 13.4);
  EXPECT_DOUBLE_EQ(printed(sdOf(t.cells[3]), 2), 4.50);  // divisor n - 1 (4.27 with n)
}

TEST(AnovaTextbook, OneWayUnequalGroupsWithItsP) {
  // A textbook exercise of three samples of 3, 3 and 4, with the table a
  // spreadsheet's single-factor ANOVA prints for it: F 1.298684, P 0.331368.
  const AnovaTable t = anova::oneWayAnova(singleValues({{4, 2, 9}, {3, 2, 1}, {4, 2, 1, 5}}));
  expectTable(t,
              {{"BETWEEN GROUPS", 14.1, 2, 1.298684, 6}, {"WITHIN GROUPS", 38, 7, NAN, 6}, {"TOTAL", 52.1, 9, NAN, 6}});
  EXPECT_DOUBLE_EQ(printed(real(t.rows[1].meanSquare), 6), 5.428571);
  EXPECT_DOUBLE_EQ(printed(*t.rows[0].p, 6), 0.331368);
  EXPECT_EQ(t.cells[2].n, 4);
  EXPECT_DOUBLE_EQ(printed(sdOf(t.cells[0]) * sdOf(t.cells[0]), 6), 13);
}

TEST(AnovaTextbook, RepeatedMeasuresFourDrugsFiveSubjects) {
  // Winer, Statistical Principles in Experimental Design (1971), p. 268:
  // reaction times of five subjects under four drugs.
  const std::vector<std::vector<double>> subjects = {
      {30, 28, 16, 34}, {14, 18, 10, 22}, {24, 20, 18, 30}, {38, 34, 20, 44}, {26, 28, 14, 30}};
  const AnovaTable t = anova::repeatedMeasuresAnova(subjects);
  expectTable(t, {{"SUBJECTS", 680.8, 4, NAN, 1},
                  {"TRIALS", 698.2, 3, 24.76, 2},
                  {"RESIDUAL", 112.8, 12, NAN, 1},
                  {"TOTAL", 1491.8, 19, NAN, 1}});
  EXPECT_DOUBLE_EQ(printed(real(t.rows[2].meanSquare), 1), 9.4);
  ASSERT_TRUE(t.epsilon);
  EXPECT_NEAR(real(t.epsilon), reference::epsilon({subjects}), 1e-12);
  EXPECT_NEAR(*t.rows[1].p, reference::upperTailF(real(t.rows[1].f), 3, 12), 1e-9);
  EXPECT_NEAR(*t.rows[1].correctedP,
              reference::upperTailF(real(t.rows[1].f), 3 * real(t.epsilon), 12 * real(t.epsilon)), 1e-9);
  EXPECT_GT(*t.rows[1].correctedP, *t.rows[1].p);
}

TEST(AnovaTextbook, SplitPlotTwoBlocksTwoMeasures) {
  // The annotated mixed-design output of the EASI sourcebook gives only its
  // summary statistics (per block: means 2 and 6, 6 and 7, every S.D.
  // 2.449, correlations .500 and .389); these values have exactly those, so
  // its tables hold for them: Blocks 25 on 1 and Subjects 52 on 6 (F 2.885,
  // p .140), Measures 25, Measures:Blocks 9, Residual 20 on 6 (F 7.500, p
  // .034; F 2.700, p .151).
  const GroupedSubjects data = {{{0, 4}, {0, 7}, {3, 4}, {5, 9}}, {{4, 4}, {4, 9}, {7, 6}, {9, 9}}};
  const AnovaTable t = anova::splitPlotAnova(data);
  expectTable(t, {{"GROUPS", 25, 1, 2.885, 3},
                  {"SUBJECTS WITHIN GROUPS", 52, 6, NAN, 3},
                  {"TRIALS", 25, 1, 7.5, 3},
                  {"GROUPS X TRIALS", 9, 1, 2.7, 3},
                  {"TRIALS X SUBJECTS WITHIN GROUPS", 20, 6, NAN, 3},
                  {"TOTAL", 131, 15, NAN, 3}});
  EXPECT_DOUBLE_EQ(printed(*t.rows[0].p, 3), 0.140);
  EXPECT_DOUBLE_EQ(printed(*t.rows[2].p, 3), 0.034);
  EXPECT_DOUBLE_EQ(printed(*t.rows[3].p, 3), 0.151);
  EXPECT_DOUBLE_EQ(real(t.epsilon), 1) << "two trials";
  EXPECT_DOUBLE_EQ(printed(sdOf(t.cells[1]), 3), 2.449);
}

// Random layouts of the given shape, values with two decimals.
GroupedSubjects randomSubjects(std::mt19937& random, int groups, int trials) {
  std::uniform_int_distribution<int> size(2, 7), value(0, 5000);
  GroupedSubjects layout(groups);
  for (auto& g : layout) {
    const int n = size(random);
    for (int i = 0; i < n; ++i) {
      std::vector<double> subject;
      for (int j = 0; j < trials; ++j) subject.push_back(value(random) / 100.0);
      g.push_back(subject);
    }
  }
  return layout;
}

void expectRow(const SourceRow& row, long double ss, int df) {
  SCOPED_TRACE(row.source);
  EXPECT_NEAR(real(row.sumOfSquares), static_cast<double>(ss), 1e-9 * std::fabs(static_cast<double>(ss)) + 1e-9);
  EXPECT_EQ(row.df, df);
}

void expectTest(const SourceRow& row, const SourceRow& error, std::optional<double> epsilon) {
  SCOPED_TRACE(row.source);
  const double f = (real(row.sumOfSquares) / row.df) / (real(error.sumOfSquares) / error.df);
  EXPECT_NEAR(real(row.f), f, 1e-9 * f);
  EXPECT_NEAR(*row.p, reference::upperTailF(f, row.df, error.df), 1e-7);
  if (epsilon) {
    EXPECT_NEAR(*row.correctedP, reference::upperTailF(f, *epsilon * row.df, *epsilon * error.df), 1e-7);
  }
}

TEST(AnovaRandom, SplitPlotAgreesWithTheComputingFormulas) {
  std::mt19937 random(20261222);
  for (int run = 0; run < 30; ++run) {
    const int groups = 2 + run % 3, trials = 2 + run % 4;
    const GroupedSubjects data = randomSubjects(random, groups, trials);
    SCOPED_TRACE("run " + std::to_string(run));
    const AnovaTable t = anova::splitPlotAnova(data);
    ASSERT_TRUE(t.problem.empty()) << t.problem;
    int n = 0;
    for (const auto& g : data) n += static_cast<int>(g.size());
    const reference::SplitPlotSums r = reference::splitPlotSums(data);
    expectRow(t.rows[0], r.groups, groups - 1);
    expectRow(t.rows[1], r.subjects, n - groups);
    expectRow(t.rows[2], r.trials, trials - 1);
    expectRow(t.rows[3], r.interaction, (groups - 1) * (trials - 1));
    expectRow(t.rows[4], r.error, (n - groups) * (trials - 1));
    expectRow(t.rows[5], r.total, n * trials - 1);
    const double epsilon = reference::epsilon(data);
    EXPECT_NEAR(real(t.epsilon), epsilon, 1e-9);
    expectTest(t.rows[0], t.rows[1], std::nullopt);
    expectTest(t.rows[2], t.rows[4], epsilon);
    expectTest(t.rows[3], t.rows[4], epsilon);
  }
}

TEST(AnovaRandom, RepeatedMeasuresAndOneWayAgreeWithTheComputingFormulas) {
  std::mt19937 random(7);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int trials = 2 + run % 5;
    GroupedSubjects one = randomSubjects(random, 1, trials);
    while (static_cast<int>(one[0].size()) < trials) one[0].push_back(one[0][0]);
    const AnovaTable rm = anova::repeatedMeasuresAnova(one[0]);
    ASSERT_TRUE(rm.problem.empty()) << rm.problem;
    const int n = static_cast<int>(one[0].size());
    const reference::SplitPlotSums r = reference::splitPlotSums(one);
    expectRow(rm.rows[0], r.subjects, n - 1);
    expectRow(rm.rows[1], r.trials, trials - 1);
    expectRow(rm.rows[2], r.error, (n - 1) * (trials - 1));
    const double epsilon = reference::epsilon(one);
    EXPECT_NEAR(real(rm.epsilon), epsilon, 1e-9);
    expectTest(rm.rows[1], rm.rows[2], epsilon);

    const GroupedSubjects groups = randomSubjects(random, 2 + run % 9, 1);
    std::vector<std::vector<double>> columns;
    for (const auto& g : groups) {
      columns.emplace_back();
      for (const auto& subject : g) columns.back().push_back(subject[0]);
    }
    const AnovaTable ow = anova::oneWayAnova(groups);
    const auto [between, within] = reference::oneWaySums(columns);
    expectRow(ow.rows[0], between, static_cast<int>(groups.size()) - 1);
    expectRow(ow.rows[1], within, ow.rows[2].df + 1 - static_cast<int>(groups.size()));
    expectTest(ow.rows[0], ow.rows[1], std::nullopt);
  }
}

TEST(AnovaDesigns, MoreTrialsThanSubjectsAreADesignWhileTheErrorHasADegreeOfFreedom) {
  // The trials' covariance matrix is singular when there are more trials
  // than subjects; the table and the epsilon are as for any other design.
  struct Case {
    const char* name;
    GroupedSubjects data;
    int errorDf;
  };
  const Case cases[] = {
      {"seven trials on five subjects",
       {{{12, 15, 19, 24, 26, 31, 35},
         {10, 14, 16, 21, 25, 27, 33},
         {14, 15, 20, 23, 29, 30, 38},
         {11, 13, 18, 22, 24, 29, 34},
         {13, 17, 18, 25, 27, 32, 36}}},
       24},
      {"three trials on two subjects", {{{1, 4, 2}, {2, 7, 3}}}, 2},
      {"split plot: six trials on two groups of two",
       {{{1, 3, 2, 5, 4, 6}, {2, 3, 4, 4, 6, 7}}, {{3, 3, 5, 6, 5, 9}, {2, 5, 5, 7, 8, 8}}},
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool split = c.data.size() > 1;
    const AnovaTable t = split ? anova::splitPlotAnova(c.data) : anova::repeatedMeasuresAnova(c.data[0]);
    ASSERT_TRUE(t.problem.empty()) << t.problem;
    const reference::SplitPlotSums r = reference::splitPlotSums(c.data);
    const SourceRow& trials = t.rows[split ? 2 : 1];
    const SourceRow& error = t.rows[split ? 4 : 2];
    const int k = static_cast<int>(c.data[0][0].size());
    expectRow(trials, r.trials, k - 1);
    expectRow(error, r.error, c.errorDf);
    const double epsilon = reference::epsilon(c.data);
    ASSERT_TRUE(t.epsilon);
    EXPECT_NEAR(real(t.epsilon), epsilon, 1e-9);
    EXPECT_GE(real(t.epsilon), 1.0 / (k - 1) - 1e-12) << "epsilon's lower bound";
    expectTest(trials, error, epsilon);
  }
}

// A group of one subject has a mean and no spread: it is one of the groups
// between, and adds no degree of freedom within (R's aov of the same data:
// SS 58/3 and 28, DF 2 and 3, F 29/28).
TEST(AnovaDesigns, AGroupOfOneSubjectAddsNoWithinDegreeOfFreedom) {
  const AnovaTable t = anova::oneWayAnova(singleValues({{2, 4, 9}, {7}, {1, 3}}));
  ASSERT_EQ(t.problem, "");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].sumOfSquares, anova::Exact(58, 3));
  EXPECT_EQ(t.rows[0].df, 2);
  EXPECT_EQ(t.rows[1].sumOfSquares, anova::Exact(28));
  EXPECT_EQ(t.rows[1].df, 3);
  ASSERT_TRUE(t.rows[0].f.has_value());
  EXPECT_EQ(*t.rows[0].f, anova::Exact(29, 28));
  EXPECT_EQ(t.cells[1].n, 1);
  // Its row says n = 1 and leaves the S.D. out.
  const std::vector<std::string> lines = anova::reportLines(t, {"ONE-WAY", true, {}, {}});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    2          1                  7.00              -"),
            lines.end());
}

TEST(AnovaArithmetic, SumsOfSquaresAreTakenAboutTheMeans) {
  // A large common offset changes no sum of squares; sums of raw squares
  // would lose the small differences to cancellation.
  const GroupedSubjects base = {{{1, 2, 4}, {2, 2, 5}, {3, 5, 6}}, {{2, 3, 3}, {4, 4, 7}}};
  GroupedSubjects shifted = base;
  for (auto& g : shifted)
    for (auto& s : g)
      for (double& y : s) y += 1e8;
  const AnovaTable a = anova::splitPlotAnova(base), b = anova::splitPlotAnova(shifted);
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (size_t i = 0; i < a.rows.size(); ++i) {
    SCOPED_TRACE(a.rows[i].source);
    EXPECT_NEAR(real(b.rows[i].sumOfSquares), real(a.rows[i].sumOfSquares), 1e-6 * real(a.rows[5].sumOfSquares));
  }
  EXPECT_NEAR(real(b.epsilon), real(a.epsilon), 1e-9);
}

TEST(AnovaArithmetic, UpperTailOfF) {
  struct Case {
    double f, df1, df2, p;
  };
  // df1 = 2 has the closed form (1 + 2f/df2)^(-df2/2); the others are the
  // textbooks' .05 critical values.
  const Case cases[] = {
      {3.0, 2, 10, std::pow(1 + 2 * 3.0 / 10, -5.0)},
      {0.5, 2, 3, std::pow(1 + 2 * 0.5 / 3, -1.5)},
      {4.96, 1, 10, 0.05},
      {2.87, 4, 20, 0.05},
      {3.10, 3, 20, 0.05},
      {0, 3, 20, 1},
      {INFINITY, 3, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.f) + " on " + std::to_string(c.df1) + " and " + std::to_string(c.df2));
    EXPECT_NEAR(anova::upperTailF(c.f, c.df1, c.df2), c.p, 1e-3 * (c.p == 0.05) + 1e-12);
  }
  EXPECT_TRUE(std::isnan(anova::upperTailF(2, 0, 10)));
  EXPECT_TRUE(std::isnan(anova::upperTailF(NAN, 2, 10)));
}

TEST(AnovaFailures, DesignsThatCannotBeAnalysedSaySo) {
  struct Case {
    const char* name;
    AnovaTable table;
    const char* says;
  };
  const std::vector<std::vector<double>> constantTrials = {{1, 2}, {1, 2}, {1, 2}};
  const Case cases[] = {
      {"one group, one-way", anova::oneWayAnova(singleValues({{1, 2, 3}})),
       "This design needs at least two groups; the data set has 1."},
      {"one group, split plot", anova::splitPlotAnova({{{1, 2}, {2, 3}}}),
       "This design needs at least two groups; the data set has 1."},
      {"groups of one subject each", anova::oneWayAnova(singleValues({{1}, {3}})),
       "Every group has one subject: no variation is left within the groups for the error term."},
      {"one trial", anova::repeatedMeasuresAnova({{1}, {2}, {3}}),
       "This design needs at least two variables as its trials."},
      {"one trial, split plot", anova::splitPlotAnova({{{1}, {2}}, {{3}, {5}}}),
       "This design needs at least two variables as its trials."},
      {"one subject", anova::repeatedMeasuresAnova({{1, 2, 3}}), "This design needs at least two subjects."},
      {"no variance in any cell", anova::oneWayAnova(singleValues({{2, 2}, {5, 5, 5}})),
       "The WITHIN GROUPS mean square is 0: F is undefined."},
      {"every subject the same", anova::repeatedMeasuresAnova(constantTrials),
       "The RESIDUAL mean square is 0: F is undefined."},
      {"no variance in any cell, split plot", anova::splitPlotAnova({{{1, 2}, {1, 2}}, {{3, 4}, {3, 4}}}),
       "The SUBJECTS WITHIN GROUPS mean square is 0: F is undefined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.problem, c.says);
    EXPECT_TRUE(c.table.rows.empty());
  }
}

TEST(AnovaReport, SignificanceInWords) {
  auto row = [](const char* source, double p, std::optional<double> corrected = std::nullopt) {
    SourceRow r;
    r.source = source;
    if (!std::isnan(p)) r.p = p;
    r.correctedP = corrected;
    return r;
  };
  struct Case {
    std::vector<SourceRow> rows;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{row("BETWEEN GROUPS", 0.0531), row("WITHIN GROUPS", NAN)}, {"No effect is significant at the .05 level."}},
      {{row("GROUPS", 0.049), row("TRIALS", 0.2, 0.3), row("GROUPS X TRIALS", 0.001, 0.01)},
       {"Significant at the .05 level: GROUPS and GROUPS X TRIALS."}},
      {{row("GROUPS", 0.01), row("TRIALS", 0.04, 0.07), row("GROUPS X TRIALS", 0.03, 0.06)},
       {"Significant at the .05 level: GROUPS, TRIALS and GROUPS X TRIALS.",
        "With the Greenhouse-Geisser correction TRIALS and GROUPS X TRIALS are not", "significant at the .05 level."}},
      {{row("TRIALS", 0.05)}, {"No effect is significant at the .05 level."}},
  };
  for (const Case& c : cases) {
    AnovaTable t;
    t.rows = c.rows;
    EXPECT_EQ(anova::significanceLines(t), c.lines);
  }
}

}  // namespace
}  // namespace kov::testing
