// The frequencies plot: its table of categories, its polygons and labels,
// and the ways it fails.
#include "plots/frequencies_plot.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/picture_output.h"
#include "plots/frequency_table.h"
#include "plots/plot_session.h"

namespace kov::testing {
namespace {

// Columns where a colour appears on the screen, leftmost and rightmost.
std::pair<int, int> columnsOf(const PlotSession& p, int colour) {
  int lo = GraphicsScreen::kWidth, hi = -1;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y)
    for (int x = 0; x < GraphicsScreen::kWidth; ++x)
      if (p.picture().pixel(x, y) == colour) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST(FrequencyTable, ZeroToSixtyInSixCategories) {
  PlotSession p("");
  p.setVariable(1, "X", {0, 10, 10.5f, 25, 60, 30, 59});
  const FrequencyTable t = countFrequencies(p.session.data, 1, 0);
  EXPECT_FLOAT_EQ(t.minValue, 0);
  EXPECT_FLOAT_EQ(t.maxValue, 60);
  EXPECT_FLOAT_EQ(t.categoryWidth, 10);
  ASSERT_EQ(t.categories, 6);
  for (int j = 1; j <= 6; ++j) {
    SCOPED_TRACE(j);
    EXPECT_FLOAT_EQ(t.upperBounds[j], 10.0f * j);
    EXPECT_FLOAT_EQ(t.midpoints[j], 10.0f * j - 5);
  }
  // Exactly 10 counts in category 1, 10.5 in category 2; 30 in 3, 59 and 60 in 6.
  const float expected[7] = {0, 2, 1, 2, 0, 0, 2};
  for (int j = 1; j <= 6; ++j) EXPECT_FLOAT_EQ(t.counts[1][j], expected[j]) << j;
  EXPECT_FLOAT_EQ(t.largestCount, 2);
  EXPECT_FLOAT_EQ(t.peakCount1, 2);
  EXPECT_FLOAT_EQ(t.peakCount2, 0);
}

TEST(FrequencyTable, GroupsTakeTheSubjectsInRunningOrder) {
  PlotSession p("");
  p.setVariable(1, "X", {1, 2, 3, 4, 5, 6, 7});
  DataSet& d = p.session.data;
  d.groupCount = 3;
  d.groupSizes = {0, 2, 4, 1};
  d.frequencyCategories = 3;  // width 2: bounds 3, 5, 7
  const FrequencyTable t = countFrequencies(d, 1, 0);
  EXPECT_FLOAT_EQ(t.counts[1][1], 2);  // 1, 2
  EXPECT_FLOAT_EQ(t.counts[2][1], 1);  // 3
  EXPECT_FLOAT_EQ(t.counts[2][2], 2);  // 4, 5
  EXPECT_FLOAT_EQ(t.counts[2][3], 1);  // 6
  EXPECT_FLOAT_EQ(t.counts[3][3], 1);  // 7
  EXPECT_FLOAT_EQ(t.peakCount1, 2);
  EXPECT_FLOAT_EQ(t.peakCount2, 2);
  EXPECT_FLOAT_EQ(t.largestCount, 2);
}

TEST(FrequencyTable, RangeStartsAtZeroAndTenThousand) {
  struct Case { std::vector<float> values; float min, max; };
  const Case cases[] = {{{-5, -3}, -5, 0}, {{20000, 30000}, 10000, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values[0]);
    PlotSession p("");
    p.setVariable(1, "X", c.values);
    const FrequencyTable t = countFrequencies(p.session.data, 1, 0);
    EXPECT_FLOAT_EQ(t.minValue, c.min);
    EXPECT_FLOAT_EQ(t.maxValue, c.max);
  }
}

TEST(FrequenciesPlot, PolygonRunsFromMinusFiveToSixtyFiveOnAnAxisToSeventyFive) {
  PlotSession p("X\rq\r");
  p.setVariable(1, "X", {0, 10, 10.5f, 25, 60, 30, 59});
  frequenciesPlot(p.session);
  const Session& s = p.session;
  ASSERT_TRUE(s.console.graphicsMode());  // Q leaves the picture shown
  EXPECT_FLOAT_EQ(s.plotFrame.xTop, 75);
  EXPECT_FLOAT_EQ(s.plotFrame.yTop, 2);
  EXPECT_EQ(s.selection.yName, "Freq");
  EXPECT_EQ(s.selection.xName, "X");
  // Group 1 in light red (colour 2): from x = 100 + 2.6 * -5 = 87 to
  // 100 + 2.6 * 65 = 269, both on the axis row.
  EXPECT_EQ(columnsOf(p, 2), std::make_pair(87, 269));
  EXPECT_EQ(p.picture().pixel(87, 150), 2);
  // Vertices at the midpoints 5..55 (x 113, 139, ... 243) and the counts
  // (60 pixels each): 2 at row 30, 1 at row 90, 0 on the axis.
  const int vertexRow[7] = {0, 30, 90, 30, 150, 150, 30};
  for (int j = 1; j <= 6; ++j) {
    const int x = 100 + (13 + 26 * (j - 1));
    SCOPED_TRACE(j);
    EXPECT_EQ(p.picture().pixel(x, vertexRow[j]), vertexRow[j] == 150 ? 1 : 2);
  }
  // The axis drawn again over the polygon's ends on it.
  for (int x = 100; x <= 295; ++x) EXPECT_EQ(p.picture().pixel(x, 150), 1) << x;
  // Labels: the peaks of categories 1, 3 and 6 at columns round(2.6 x
  // midpoint / 8 + 12.5) = 14, 21 and 30; the largest value 60 at column
  // round(256 / 8) = 32 of row 21, over the end of the last "Gp 1"; the
  // largest count in row round(30 / 8) = 4.
  const std::string row21 = s.console.rowText(21);
  EXPECT_EQ(row21.substr(13, 4), "Gp 1");
  EXPECT_EQ(row21.substr(20, 4), "Gp 1");
  EXPECT_EQ(row21.substr(29, 6), "Gp 60 ");
  EXPECT_EQ(p.text(4, 7, 3), " 2 ");
  EXPECT_EQ(p.text(1, 1, 37), "To print graph: Press SHIFT and PrtSc");
  EXPECT_EQ(p.text(2, 1, 26), "Draw another plot? Y/N:? q");
}

}  // namespace
}  // namespace kov::testing
