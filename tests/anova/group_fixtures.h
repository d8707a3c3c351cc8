#pragma once
// Groups of values for the statistics beside the analysis-of-variance
// table: published data, random groups of unequal sizes and spreads, and
// the one-way F of any groups through the reference sums.
#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "anova/anova_designs.h"
#include "anova/effect_sizes.h"
#include "anova/group_values.h"
#include "anova_reference.h"

namespace kov::testing {

using anova::GroupedSubjects;
using anova::GroupValues;

// A group's mean and its variance with divisor n - 1, in doubles: the
// reference the statistics' tests check against.
inline double meanOf(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

inline double varianceOf(const std::vector<double>& values) {
  const double mean = meanOf(values);
  double sum = 0;
  for (double v : values) sum += (v - mean) * (v - mean);
  return sum / static_cast<double>(values.size() - 1);
}

inline anova::GroupedSubjects singleValues(const GroupValues& groups) {
  anova::GroupedSubjects layout;
  for (const auto& g : groups) {
    layout.emplace_back();
    for (double y : g) layout.back().push_back({y});
  }
  return layout;
}

// The design of a one-way table of these values, each taken as the decimal
// its shortest text writes.
inline anova::DesignData oneWayDesign(const GroupValues& groups) { return anova::designOf(singleValues(groups)); }

// The table's tested effects, with their exact F, as the front end hands
// them to the page beside the table.
inline std::vector<anova::TestedEffect> tableEffects(const anova::AnovaTable& table) {
  std::vector<anova::TestedEffect> effects;
  for (const anova::SourceRow& row : table.rows)
    if (row.f) effects.push_back({row.source, *row.f, row.df, row.errorDf, row.correctedP.has_value()});
  return effects;
}

// The same design with every value written with the exponent `exponent`
// after its shortest text ("2.5E+200"): the same digits, at another size.
inline anova::DesignData oneWayDesign(const GroupValues& groups, int exponent) {
  anova::DesignData d(static_cast<int>(groups.size()), 1);
  for (size_t g = 0; g < groups.size(); ++g)
    for (double y : groups[g]) {
      char text[64];
      const std::to_chars_result r = std::to_chars(text, text + sizeof text, y);
      const anova::ExactDecimal value =
          anova::decimalFromText(std::string(text, r.ptr) + "E" + std::to_string(exponent));
      d.add(static_cast<int>(g), {&value, 1});
    }
  return d;
}

// 10^exponent, exactly.
inline anova::Exact tenTo(int exponent) {
  return exponent >= 0 ? anova::Exact(anova::powerOfTen(exponent)) : anova::Exact(1, anova::powerOfTen(-exponent));
}

// A double seen through the front end's exact form.
inline double approx(const anova::Exact& value) { return anova::toDouble(value); }

// Howell's recall data (five instructions, ten subjects each) and a small
// set of unequal groups.
inline const GroupValues kRecall = {{9, 8, 6, 8, 10, 4, 6, 5, 7, 7},
                                    {7, 9, 6, 6, 6, 11, 6, 3, 8, 7},
                                    {11, 13, 8, 6, 14, 11, 13, 13, 10, 11},
                                    {12, 11, 16, 11, 9, 23, 12, 10, 19, 11},
                                    {10, 19, 14, 5, 10, 11, 14, 15, 11, 11}};
inline const GroupValues kUnequal = {{4, 2, 9}, {3, 2, 1}, {4, 2, 1, 5}};
// Dobson's (1983) dried plant weights: a control and two treatments, ten
// plants each; a common worked example of the tests beside the table, with
// the figures the common statistics tools print for it.
inline const GroupValues kPlantWeights = {{4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14},
                                          {4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69},
                                          {6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26}};

inline GroupValues randomGroups(std::mt19937& random, int groups) {
  std::uniform_int_distribution<int> size(2, 9), value(0, 9999);
  std::uniform_real_distribution<double> spread(0.2, 5);
  GroupValues result(groups);
  for (auto& g : result) {
    const int n = size(random);
    const double s = spread(random);
    for (int i = 0; i < n; ++i) g.push_back(s * value(random) / 100.0);
  }
  return result;
}

// One-way F of the given values, through the reference sums.
inline double oneWayF(const GroupValues& groups) {
  const auto [between, within] = reference::oneWaySums(groups);
  size_t n = 0;
  for (const auto& g : groups) n += g.size();
  const double k = static_cast<double>(groups.size());
  return static_cast<double>((between / (k - 1)) / (within / (static_cast<double>(n) - k)));
}

// The tested effects of a design with their F, computed from the
// reference sums: the one-way design (one value a subject) when
// `oneWay`, else the repeated measures design (one group) or the split
// plot.
inline std::vector<anova::TestedEffect> testedEffects(const anova::GroupedSubjects& data, bool oneWay) {
  std::vector<anova::TestedEffect> effects;
  const int g = static_cast<int>(data.size()), k = static_cast<int>(data[0][0].size());
  int n = 0;
  for (const auto& group : data) n += static_cast<int>(group.size());
  auto f = [](long double ss, int df, long double error, int errorDf) {
    return anova::Exact(static_cast<double>((ss / df) / (error / errorDf)));
  };
  if (oneWay) {
    GroupValues values;
    for (const auto& group : data) {
      values.emplace_back();
      for (const auto& subject : group) values.back().push_back(subject[0]);
    }
    const auto [between, within] = reference::oneWaySums(values);
    effects.push_back({"BETWEEN GROUPS", f(between, g - 1, within, n - g), g - 1, n - g, false});
    return effects;
  }
  const reference::SplitPlotSums sums = reference::splitPlotSums(data);
  const int errorDf = (n - g) * (k - 1);
  if (g > 1) effects.push_back({"GROUPS", f(sums.groups, g - 1, sums.subjects, n - g), g - 1, n - g, false});
  effects.push_back({"TRIALS", f(sums.trials, k - 1, sums.error, errorDf), k - 1, errorDf, true});
  if (g > 1)
    effects.push_back({"GROUPS X TRIALS", f(sums.interaction, (g - 1) * (k - 1), sums.error, errorDf),
                       (g - 1) * (k - 1), errorDf, true});
  return effects;
}

}  // namespace kov::testing
