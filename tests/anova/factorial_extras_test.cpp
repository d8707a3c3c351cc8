// The page beside a factorial table: Tukey's comparisons of a factor's
// levels on the table's error term and Levene's test across the cells,
// against R (TukeyHSD of the full model, car's leveneTest), and the page
// as a whole.
#include "anova/factorial_extras.h"

#include <gtest/gtest.h>

#include "anova/factorial_anova.h"
#include "group_fixtures.h"

namespace kov::testing {
namespace {

using anova::Factors;

const GroupValues kWarpbreaks = {{26, 30, 54, 25, 70, 52, 51, 26, 67}, {18, 21, 29, 17, 12, 18, 35, 30, 36},
                                 {36, 21, 24, 18, 10, 43, 28, 15, 26}, {27, 14, 29, 19, 29, 31, 41, 20, 44},
                                 {42, 26, 19, 16, 39, 28, 21, 39, 29}, {20, 21, 24, 17, 13, 15, 15, 16, 28}};
const Factors kWarpbreaksFactors{{"WOOL", "TENSION"}, {2, 3}};
// Moore's conformity data: 3 x 2 cells of 10, 5, 4, 11, 8 and 7.
const GroupValues kMoore = {
    {8, 7, 10, 6, 13, 12, 7, 6, 8, 12},         {21, 23, 15, 12, 16},         {12, 4, 4, 9},
    {12, 17, 14, 16, 20, 8, 14, 17, 7, 17, 15}, {4, 8, 13, 9, 24, 7, 23, 13}, {19, 9, 7, 11, 14, 13, 10}};
const Factors kMooreFactors{{"FCATEGORY", "STATUS"}, {3, 2}};

struct Pair {
  double difference, lower, upper, p;  // R's, for the first level minus the second
};

struct Case {
  const char* name;
  const GroupValues* data;
  const Factors* factors;
  size_t factor;
  std::vector<Pair> pairs;  // (1,2), (1,3), (2,3)
};

TEST(FactorialExtras, TukeyOfEachFactorsLevelsAsRsTukeyHsdOfTheFullModel) {
  // R gives each later level minus the earlier; the page gives first - second.
  const std::vector<Case> cases = {
      {"warpbreaks tension (equal levels)",
       &kWarpbreaks,
       &kWarpbreaksFactors,
       1,
       {{10, 1.18035284305, 18.8196471570, 2.28553984021e-02},
        {14.7222222222, 5.90257506527, 23.5418693792, 5.59539221794e-04},
        {4.72222222222, -4.09742493473, 13.5418693792, 4.04944196250e-01}}},
      {"Moore status (levels of 22 and 23)",
       &kMoore,
       &kMooreFactors,
       1,
       {{-4.26284584980237, -7.02496369341439, -1.50072800619036, 0.00338063856099}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const anova::DesignData d = anova::designOf(singleValues(*c.data));
    const anova::AnovaTable table = anova::factorialAnova(d, *c.factors, anova::SumsOfSquares::typeIII);
    const anova::SourceRow& error = table.rows[table.rows.size() - 2];
    ASSERT_EQ(error.source, "WITHIN CELLS");
    const std::vector<anova::LevelMeans> levels = anova::levelMeansOf(d, *c.factors);
    ASSERT_EQ(levels.size(), c.factors->levels.size());
    const anova::TukeyComparisons t = anova::tukeyOfLevels(levels[c.factor], *error.meanSquare, error.df);
    ASSERT_EQ(t.pairs.size(), c.pairs.size());
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(approx(t.pairs[i].difference), c.pairs[i].difference, 1e-9);
      EXPECT_NEAR(approx(t.pairs[i].lower), c.pairs[i].lower, 1e-8);
      EXPECT_NEAR(approx(t.pairs[i].upper), c.pairs[i].upper, 1e-8);
      EXPECT_NEAR(t.pairs[i].p, c.pairs[i].p, 1e-7 * c.pairs[i].p + 1e-10);
    }
  }
}

TEST(FactorialExtras, LevelMeansAreOverAllTheLevelsSubjects) {
  const anova::DesignData d = anova::designOf(singleValues(kMoore));
  const std::vector<anova::LevelMeans> levels = anova::levelMeansOf(d, kMooreFactors);
  EXPECT_EQ(levels[0].counts, (std::vector<int>{15, 15, 15}));
  EXPECT_EQ(levels[1].counts, (std::vector<int>{22, 23}));
  // Status low: 89 + 29 + 101 over 22 subjects.
  EXPECT_EQ(levels[1].means[0], anova::Exact(219, 22));
}

TEST(FactorialExtras, ThePageHoldsEachPieceOnce) {
  const anova::DesignData d = anova::designOf(singleValues(kWarpbreaks));
  const anova::AnovaTable table = anova::factorialAnova(d, kWarpbreaksFactors, anova::SumsOfSquares::typeII);
  anova::FactorialExtras in;
  in.heading = "TWO-WAY ANALYSIS OF VARIANCE OF BREAKS";
  for (const anova::SourceRow& r : table.rows)
    if (r.f) in.effects.push_back({r.source, *r.f, r.df, r.errorDf, false});
  in.cells = &d;
  in.levels = anova::levelMeansOf(d, kWarpbreaksFactors);
  in.meanSquareError = *table.rows[3].meanSquare;
  in.errorDf = table.rows[3].df;
  const std::vector<std::string> lines = anova::factorialExtrasLines(in);
  std::string page;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 79u) << line;
    page += line + "\n";
  }
  // Partial eta squared of wool: 450.6667 / (450.6667 + 5745.111); R's qtukey(.95, 3, 48) is 3.420258.
  EXPECT_NE(page.find("  WOOL                                    0.07273771\n"), std::string::npos) << page;
  // car's leveneTest: F 2.890981 on 5 and 48, P 0.0232.
  EXPECT_NE(page.find("LEVENE (ABOUT THE MEDIANS)              2.890981     5          48   0.0232\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("WHICH LEVELS OF WOOL DIFFER: TUKEY'S HSD\n"), std::string::npos);
  EXPECT_NE(page.find("WHICH LEVELS OF TENSION DIFFER: TUKEY'S HSD\n"), std::string::npos);
  EXPECT_NE(page.find("MEAN SQUARE WITHIN CELLS 119.6898 ON 48 DF, Q(.05; 3, 48) = 3.420258\n"), std::string::npos)
      << page;
  EXPECT_NE(page.find("Differ at the .05 level: 1 - 2, 1 - 3.\n"), std::string::npos);
}

}  // namespace
}  // namespace kov::testing
