// The page beside the analysis-of-variance table, one design at a time:
// every line within 79 columns, each figure in its column as the
// statistic's own function gives it to seven digits, and one line saying
// why wherever a statistic cannot be computed.
#include "anova/extras_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "anova/effect_sizes.h"
#include "anova/levene_test.h"
#include "anova/sphericity.h"
#include "anova/tukey_hsd.h"
#include "anova/welch_anova.h"
#include "group_fixtures.h"

namespace kov::testing {
namespace {

using anova::Design;
using anova::ExtrasInput;

// The input the front end gives for a table of these values, with the
// design it reads.
struct PageInput {
  std::unique_ptr<anova::DesignData> data;
  ExtrasInput in;
};
PageInput inputFor(Design design, const anova::GroupedSubjects& values, const std::string& heading) {
  PageInput page{std::make_unique<anova::DesignData>(anova::designOf(values)), {}};
  page.in = {design, heading, page.data.get(), testedEffects(values, design == Design::oneWay), {}};
  return page;
}
std::vector<std::string> pageLines(const PageInput& page) { return anova::extrasPageLines(page.in); }

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The line that starts with `label`, or an empty one.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& label) {
  for (const auto& line : lines)
    if (line.rfind(label, 0) == 0) return line;
  return "";
}

// The figures after `label`, separated by blanks.
std::vector<std::string> figures(const std::string& line, size_t labelWidth) {
  std::istringstream in(line.size() > labelWidth ? line.substr(labelWidth) : "");
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// A figure printed to seven significant digits, or a P to four decimals.
void expectFigure(const std::string& text, const anova::Exact& exact) {
  const double value = approx(exact);
  SCOPED_TRACE(text);
  if (text == "<.0001") {
    EXPECT_LT(value, 0.0001);
    return;
  }
  const double printed = std::strtod(text.c_str(), nullptr);
  EXPECT_NEAR(printed, value, 5e-7 * std::fabs(value) + 1e-300);
}
void expectP(const std::string& text, double p) {
  char expected[16];
  std::snprintf(expected, sizeof expected, "%.4f", p);
  EXPECT_EQ(text, p < 0.0001 ? std::string("<.0001") : std::string(expected));
}

void expectWithin79Columns(const std::vector<std::string>& lines) {
  for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << line;
}

TEST(ExtrasPage, OneWayShowsEffectSizesBothVarianceTestsAndEveryPair) {
  const anova::GroupedSubjects values = singleValues(kUnequal);
  const std::vector<std::string> lines =
      pageLines(inputFor(Design::oneWay, values, "ONE-WAY ANALYSIS OF VARIANCE OF SCORE"));
  expectWithin79Columns(lines);
  const std::string text = joined(lines);
  // 14.1 / 52.1 and (14.1 - 2 * 38/7) / (52.1 + 38/7) worked by hand.
  EXPECT_NE(text.find("ONE-WAY ANALYSIS OF VARIANCE OF SCORE\n"
                      "EFFECT SIZE, EQUAL VARIANCES AND WHICH GROUPS DIFFER\n" +
                      std::string(79, '-') +
                      "\n"
                      "EFFECT SIZE\n"
                      "  ETA SQUARED (BETWEEN GROUPS / TOTAL)   0.2706334\n"
                      "  OMEGA SQUARED                          0.05636951\n\n"
                      "EQUAL VARIANCES AND WELCH'S TEST\n"
                      "TEST                                           F   DF1         DF2        P\n"),
            std::string::npos)
      << text;
  const anova::FTest levene = anova::leveneTest(oneWayDesign(kUnequal)),
                     welch = anova::welchAnova(oneWayDesign(kUnequal));
  for (const auto& [label, test] :
       {std::pair{"LEVENE (ABOUT THE MEDIANS)", levene}, {"WELCH (UNEQUAL VARIANCES)", welch}}) {
    const std::string line = lineStarting(lines, label);
    ASSERT_EQ(line.size(), 75u) << label;  // F, DF1, DF2 and P right-aligned to column 75
    const std::vector<std::string> f = figures(line, 36);
    ASSERT_EQ(f.size(), 4u) << line;
    expectFigure(f[0], test.f);
    expectFigure(f[1], test.df1);
    expectFigure(f[2], test.df2);
    expectP(f[3], test.p);
  }
  const anova::TukeyComparisons tukey = anova::tukeyHsd(oneWayDesign(kUnequal));
  EXPECT_NE(text.find("WHICH GROUPS DIFFER: TUKEY'S HSD (TUKEY-KRAMER)\nMEAN SQUARE WITHIN GROUPS 5.428571 ON 7 DF, "
                      "Q(.05; 3, 7) = "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nGROUPS         DIFFERENCE          LOWER          UPPER        P\n"), std::string::npos);
  for (const anova::TukeyPair& pair : tukey.pairs) {
    const std::string label = std::to_string(pair.first + 1) + " - " + std::to_string(pair.second + 1) + " ";
    const std::string line = lineStarting(lines, label);
    ASSERT_EQ(line.size(), 64u) << label;
    const std::vector<std::string> f = figures(line, 10);
    ASSERT_EQ(f.size(), 4u) << line;
    expectFigure(f[0], pair.difference);
    expectFigure(f[1], pair.lower);
    expectFigure(f[2], pair.upper);
    expectP(f[3], pair.p);
  }
  EXPECT_EQ(lines.back(), "No pair of groups differs at the .05 level.");
}

TEST(ExtrasPage, OneWaySaysWhyWhereAStatisticCannotBeComputed) {
  // Groups of two put every value equally far from its median; a group of
  // equal values has no variance for Welch's weights.
  const std::vector<std::string> lines =
      pageLines(inputFor(Design::oneWay, singleValues({{1, 3}, {5, 9}, {4, 4}}), "ONE-WAY"));
  expectWithin79Columns(lines);
  EXPECT_NE(joined(lines).find("LEVENE (ABOUT THE MEDIANS)\n"
                               "  Levene's test is not computed: within every group the values lie equally far\n"
                               "  from the group's median.\n"
                               "WELCH (UNEQUAL VARIANCES)\n"
                               "  Welch's test is not computed: the values of group 3 do not vary, so its\n"
                               "  weight is infinite.\n\n"
                               "WHICH GROUPS DIFFER: TUKEY'S HSD\n"),
            std::string::npos)
      << joined(lines);
}

TEST(ExtrasPage, RepeatedMeasuresShowsSphericityAndEveryCorrection) {
  const std::vector<std::vector<double>> subjects = {
      {30, 28, 16, 34}, {14, 18, 10, 22}, {24, 20, 18, 30}, {38, 34, 20, 44}, {26, 28, 14, 30}};
  const PageInput page = inputFor(Design::repeatedMeasures, {subjects}, "REPEATED MEASURES");
  const ExtrasInput& in = page.in;
  const std::vector<std::string> lines = pageLines(page);
  expectWithin79Columns(lines);
  const anova::Sphericity s = anova::sphericity(*page.data);
  const std::string text = joined(lines);
  EXPECT_EQ(text.find("REPEATED MEASURES\nEFFECT SIZES AND SPHERICITY\n" + std::string(79, '-') +
                      "\nEFFECT SIZES\n  SOURCE                         PARTIAL ETA SQUARED\n  TRIALS  "),
            0u)
      << text;
  expectFigure(figures(lineStarting(lines, "  TRIALS"), 33).at(0), *anova::partialEtaSquared(in.effects[0].f, 3, 12));
  const std::string mauchly = lineStarting(lines, "MAUCHLY'S W = ");
  ASSERT_FALSE(mauchly.empty()) << text;
  EXPECT_NE(mauchly.find(" ON 4 DF, EXACT P = "), std::string::npos) << mauchly;
  expectP(mauchly.substr(mauchly.rfind(' ') + 1), s.p);
  const struct {
    const char* label;
    anova::Exact epsilon;
  } rows[] = {{"  SPHERICITY ASSUMED", anova::Exact(1)},
              {"  GREENHOUSE-GEISSER", s.greenhouseGeisser},
              {"  HUYNH-FELDT", s.huynhFeldt},
              {"  LOWER BOUND", s.lowerBound}};
  for (const auto& row : rows) {
    const std::string line = lineStarting(lines, row.label);
    ASSERT_EQ(line.size(), 75u) << row.label;
    const std::vector<std::string> f = figures(line, 33);
    ASSERT_EQ(f.size(), 4u) << line;
    const anova::CorrectedTest t = anova::correctedTest(in.effects[0].f, 3, 12, row.epsilon);
    expectFigure(f[0], row.epsilon);
    expectFigure(f[1], t.df1);
    expectFigure(f[2], t.df2);
    expectP(f[3], t.p);
  }
  ASSERT_FALSE(s.p < 0.05);
  EXPECT_EQ(lines.back(), "Mauchly's test is not significant at the .05 level: sphericity may be assumed.");
}

// Which correction a significant Mauchly's test sends the reader to: the
// Greenhouse-Geisser one where its epsilon is .75 or below, the Huynh-Feldt
// one above; without the test (fewer subjects than trials) the line says
// so, and two trials need no correction at all.
TEST(ExtrasPage, ALineSaysWhichCorrectionToRead) {
  std::vector<std::vector<double>> strong, mild, few, two;
  for (int i = 0; i < 12; ++i) {
    const double a = (i * 37 % 11) - 5.0, b = (i * 53 % 7) - 3.0, c = (i * 17 % 5) - 2.0;
    // The third trial carries almost all the spread: far from spherical.
    strong.push_back({10 + a, 11 + a + 0.1 * b, 12 + 8 * b + 0.2 * c});
    // Spreads that differ a little, with many subjects: significant, but
    // the epsilon stays above .75.
    mild.push_back({10 + a, 11 + a + 1.6 * b, 12 + a + 2.4 * c});
    if (i < 4) few.push_back({10 + a, 11 + b, 12 + c, 13 + a - b, 14 + c * b, 15 + a * c});
    two.push_back({10 + a, 11 + b});
  }
  for (int i = 0; i < 36; ++i) {
    const double a = (i * 37 % 11) - 5.0, b = (i * 53 % 7) - 3.0, c = (i * 17 % 5) - 2.0;
    if (i >= 12) mild.push_back({10 + a, 11 + a + 1.6 * b, 12 + a + 2.4 * c});
  }
  const anova::Sphericity sStrong = anova::sphericity(anova::designOf({strong})),
                          sMild = anova::sphericity(anova::designOf({mild}));
  ASSERT_LT(sStrong.p, 0.05);
  ASSERT_LE(sStrong.greenhouseGeisser, 0.75);
  ASSERT_LT(sMild.p, 0.05);
  ASSERT_GT(sMild.greenhouseGeisser, 0.75);
  const struct {
    std::vector<std::vector<double>> subjects;
    std::string last;
  } cases[] = {
      {strong,
       "Mauchly's test is significant at the .05 level: read the Greenhouse-Geisser\n"
       "correction (its epsilon is .75 or below).\n"},
      {mild,
       "Mauchly's test is significant at the .05 level: read the Huynh-Feldt correction\n"
       "(the Greenhouse-Geisser epsilon is above .75).\n"},
      {two,
       "SPHERICITY\nWith two trials there is a single difference between them: sphericity holds,\n"
       "and Mauchly's test has nothing to test.\n"},
  };
  for (const auto& c : cases) {
    const std::string text = joined(pageLines(inputFor(Design::repeatedMeasures, {c.subjects}, "RM")));
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.last.size())), c.last) << text;
  }
  // Four subjects on six trials: the table has its error df (15), Mauchly's
  // test does not exist.
  const anova::DesignData fewData = anova::designOf({few});
  const ExtrasInput in{Design::repeatedMeasures, "RM", &fewData, {{"TRIALS", anova::Exact(5, 2), 5, 15, true}}, {}};
  const std::string text = joined(anova::extrasPageLines(in));
  EXPECT_NE(text.find("SPHERICITY\nMauchly's test is not defined with fewer subjects (4) than trials (6): the\n"
                      "trials' covariance matrix is singular.\n\nSOURCE AND CORRECTION"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nWithout Mauchly's test, read the Greenhouse-Geisser correction"), std::string::npos) << text;
}

// Values near 1E+12 that differ in their 13th digit (as in the hardest
// NIST sets), or written at 1E+200 or 1E-200: the figures are those of the
// digits, so the page reads as it does for the small values themselves
// (in their own unit where a figure has one).
TEST(ExtrasPage, ValuesOfAnySizeGiveThePageOfTheirDigits) {
  const GroupValues small = {
      {0.4, 0.3, 0.5, 0.4, 0.6}, {0.3, 0.2, 0.4, 0.3, 0.5, 0.2}, {0.5, 0.4, 0.6, 0.5, 0.7, 0.4, 0.8}};
  GroupValues large = small;
  for (auto& group : large)
    for (double& y : group) y = 1000000000000.0 + std::round(y * 10) / 10;
  const PageInput plain = inputFor(Design::oneWay, singleValues(small), "ONE-WAY");
  const anova::DesignData near12 = oneWayDesign(large);
  const ExtrasInput nearInput{Design::oneWay, "ONE-WAY", &near12, plain.in.effects, {}};
  EXPECT_EQ(joined(anova::extrasPageLines(nearInput)), joined(pageLines(plain)));
  for (int exponent : {-200, 200}) {
    const anova::DesignData far = oneWayDesign(small, exponent);
    const ExtrasInput farInput{Design::oneWay, "ONE-WAY", &far, plain.in.effects, {}};
    const std::string text = joined(anova::extrasPageLines(farInput));
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find("does not vary"), std::string::npos);
    EXPECT_EQ(text.find("not computed"), std::string::npos);
    EXPECT_EQ(text.find("not made"), std::string::npos);
    const std::string levene = lineStarting(anova::extrasPageLines(farInput), "LEVENE");
    EXPECT_EQ(levene, lineStarting(pageLines(plain), "LEVENE"));
  }
}

// The NIST SmLs sets: every group's values lie equally about its median,
// so Levene's F is exactly 0, and is printed as 0.
TEST(ExtrasPage, AnExactZeroIsPrintedAs0) {
  GroupValues smls(9);
  for (int g = 0; g < 9; ++g) {
    const double centre = g == 0 ? 0.4 : g % 2 == 1 ? 0.3 : 0.5;
    smls[g].push_back(1000000000000.0 + centre);
    for (int i = 0; i < 10; ++i) {
      smls[g].push_back(1000000000000.0 + (centre - 0.1));
      smls[g].push_back(1000000000000.0 + (centre + 0.1));
    }
  }
  const PageInput page = inputFor(Design::oneWay, singleValues(smls), "SMLS");
  const std::vector<std::string> f = figures(lineStarting(pageLines(page), "LEVENE (ABOUT THE MEDIANS)"), 36);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "0");
  EXPECT_EQ(f[3], "1.0000");
}

TEST(ExtrasPage, SplitPlotJudgesTheGroupsOnTheSubjectsMeans) {
  const anova::GroupedSubjects values = {{{0, 4, 1}, {0, 7, 3}, {3, 4, 4}, {5, 9, 2}},
                                         {{4, 4, 5}, {4, 9, 8}, {7, 6, 7}, {9, 9, 9}, {2, 5, 3}}};
  const PageInput page = inputFor(Design::splitPlot, values, "SPLIT PLOT");
  const ExtrasInput& in = page.in;
  const std::vector<std::string> lines = pageLines(page);
  expectWithin79Columns(lines);
  const std::string text = joined(lines);
  EXPECT_EQ(text.find("SPLIT PLOT\nEFFECT SIZES, SPHERICITY, EQUAL VARIANCES AND WHICH GROUPS DIFFER\n"), 0u) << text;
  for (const auto& e : in.effects)
    expectFigure(figures(lineStarting(lines, "  " + e.source + " "), 33).at(0),
                 *anova::partialEtaSquared(e.f, e.df, e.errorDf));
  // Both within-subjects effects get the four corrections, Lecoutre's form
  // of Huynh-Feldt named.
  EXPECT_NE(text.find("\nTRIALS\n  SPHERICITY ASSUMED"), std::string::npos) << text;
  EXPECT_NE(text.find("\nGROUPS X TRIALS\n  SPHERICITY ASSUMED"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  HUYNH-FELDT (LECOUTRE) "), std::string::npos) << text;
  GroupValues means;
  for (const auto& group : values) {
    means.emplace_back();
    for (const auto& subject : group) means.back().push_back((subject[0] + subject[1] + subject[2]) / 3);
  }
  const anova::FTest levene = anova::leveneTest(oneWayDesign(means));
  EXPECT_NE(text.find("\nEQUAL VARIANCES (ON THE SUBJECTS' MEANS)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("WELCH"), std::string::npos) << "Welch's test is the one-way design's";
  const std::vector<std::string> f = figures(lineStarting(lines, "LEVENE (ABOUT THE MEDIANS)"), 36);
  ASSERT_EQ(f.size(), 4u);
  expectFigure(f[0], levene.f);
  expectP(f[3], levene.p);
  const anova::TukeyComparisons tukey = anova::tukeyHsd(oneWayDesign(means));
  EXPECT_NE(text.find("\nWHICH GROUPS DIFFER: TUKEY'S HSD (TUKEY-KRAMER) (ON THE SUBJECTS' MEANS)\n"),
            std::string::npos)
      << text;
  const std::vector<std::string> pair = figures(lineStarting(lines, "1 - 2 "), 10);
  ASSERT_EQ(pair.size(), 4u);
  expectFigure(pair[0], tukey.pairs[0].difference);
  expectP(pair[3], tukey.pairs[0].p);
}

}  // namespace
}  // namespace kov::testing
