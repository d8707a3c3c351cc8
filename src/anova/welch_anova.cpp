#include "anova/welch_anova.h"

#include "anova/f_distribution.h"

namespace kov::anova {

FTest welchAnova(const DesignData& design) {
  const int k = design.groups();
  if (k < 2) return undefinedTest("Welch's test needs at least two groups.");
  // Every figure is a ratio in which the values' unit cancels, so the sums
  // are taken as the integers they are.
  std::vector<Exact> weights, means;
  Exact totalWeight = 0;
  for (int g = 0; g < k; ++g) {
    const GroupSums& s = design.sums(g);
    if (s.subjects < 2)
      return undefinedTest("Welch's test is not computed: group " + std::to_string(g + 1) +
                           " has fewer than two subjects, so it has no variance.");
    const Exact mean(s.sums[0], BigInt(s.subjects));
    const Exact variance = (Exact(s.products[0]) - mean * s.sums[0]) / (s.subjects - 1);
    if (variance == 0)
      return undefinedTest("Welch's test is not computed: the values of group " + std::to_string(g + 1) +
                           " do not vary, so its weight is infinite.");
    weights.push_back(s.subjects / variance);
    means.push_back(mean);
    totalWeight += weights.back();
  }
  Exact weightedMean = 0;
  for (int g = 0; g < k; ++g) weightedMean += weights[static_cast<size_t>(g)] * means[static_cast<size_t>(g)];
  weightedMean /= totalWeight;
  Exact spread = 0, lambda = 0;
  for (int g = 0; g < k; ++g) {
    const Exact d = means[static_cast<size_t>(g)] - weightedMean;
    spread += weights[static_cast<size_t>(g)] * d * d;
    const Exact share = 1 - weights[static_cast<size_t>(g)] / totalWeight;
    lambda += share * share / (design.sums(g).subjects - 1);
  }
  FTest test;
  test.df1 = k - 1;
  test.df2 = Exact(k * k - 1) / (3 * lambda);
  test.f = (spread / (k - 1)) / (1 + 2 * (k - 2) * lambda / (k * k - 1));
  test.p = upperTailF(toDouble(test.f), k - 1, toDouble(test.df2));
  return test;
}

}  // namespace kov::anova
