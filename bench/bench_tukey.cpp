// Tukey's comparisons of one report: ten groups of 1,000 values with two
// decimals (45 pairs, each a P from the studentized range, and the critical
// q), computed from the design's sums. Goal: at most 10 ms of CPU time, the
// median of 9 runs.
#include <cstdio>
#include <string>
#include <vector>

#include "anova/anova_designs.h"
#include "anova/tukey_hsd.h"
#include "bench_support.h"

using namespace kov;
using namespace kov::bench;

namespace {

constexpr int kGroups = 10;
constexpr int kValuesPerGroup = 1000;
constexpr double kGoalMilliseconds = 10;

anova::DesignData tenGroups() {
  anova::DesignData design(kGroups, 1);
  unsigned state = 2027;
  for (int g = 0; g < kGroups; ++g)
    for (int i = 0; i < kValuesPerGroup; ++i) {
      state = state * 1103515245u + 12345u;
      char text[32];
      // Means a little apart, so that the pairs' P run from <.0001 to 1.
      std::snprintf(text, sizeof text, "%d.%02u", 100 + g / 2 + static_cast<int>((state >> 16) % 20),
                    (state >> 8) % 100);
      const anova::ExactDecimal value = anova::decimalFromText(text);
      design.add(g, {&value, 1});
    }
  return design;
}

}  // namespace

int main() {
  const anova::DesignData design = tenGroups();
  std::vector<double> runs;
  double sink = 0;
  for (int run = 0; run < 9; ++run) {
    const double start = cpuNow();
    const anova::TukeyComparisons t = anova::tukeyHsd(design);
    runs.push_back((cpuNow() - start) * 1000);
    for (const anova::TukeyPair& pair : t.pairs) sink += pair.p;
  }
  detail("bench_tukey: %zu runs, the sum of the P values %.6f\n", runs.size(), sink);
  return report("Tukey's comparisons, 10 groups: CPU", median(runs), "ms", "<=", kGoalMilliseconds) ? 0 : 1;
}
