#include "anova/tukey_hsd.h"

#include <cmath>

#include "anova/exact_form.h"
#include "anova/studentized_range.h"

namespace kov::anova {
namespace {

TukeyComparisons cannot(std::string why) {
  TukeyComparisons t;
  t.problem = std::move(why);
  return t;
}

}  // namespace

TukeyComparisons tukeyHsd(const DesignData& design) {
  const int k = design.groups(), trials = design.trials();
  if (k < 2 || k > 100) return cannot("Tukey's comparisons need 2 to 100 groups.");
  for (int g = 0; g < k; ++g)
    if (design.sums(g).subjects < 1)
      return cannot("Tukey's comparisons are not made: group " + std::to_string(g + 1) + " is empty.");
  const int n = design.subjects();
  if (n <= k) return cannot("Tukey's comparisons are not made: no group has two subjects, so there is no error term.");
  // A subject's mean is its trials' sum over the trials, in units of
  // 10^-scale.
  const BigInt unit = powerOfTen(design.scale()) * trials;
  std::vector<Exact> means;
  Exact within = 0;
  for (int g = 0; g < k; ++g) {
    const GroupSums& s = design.sums(g);
    BigInt total = 0;
    for (const BigInt& t : s.sums) total += t;
    means.emplace_back(total, unit * s.subjects);
    within += Exact(s.subjectSquares) - Exact(total * total, BigInt(s.subjects));
  }
  if (within == 0) return cannot("Tukey's comparisons are not made: the values do not vary within the groups.");
  TukeyComparisons t;
  t.df = n - k;
  t.meanSquareError = within / (unit * unit * t.df);
  t.criticalQ = studentizedRangeQuantile(0.95, k, t.df);
  const Exact critical(t.criticalQ);
  for (int i = 0; i < k; ++i) {
    for (int j = i + 1; j < k; ++j) {
      TukeyPair pair;
      pair.first = i;
      pair.second = j;
      pair.difference = means[static_cast<size_t>(i)] - means[static_cast<size_t>(j)];
      const Exact variance =
          t.meanSquareError / 2 * (Exact(1, design.sums(i).subjects) + Exact(1, design.sums(j).subjects));
      const Exact margin = critical * squareRootOf(variance);
      pair.lower = pair.difference - margin;
      pair.upper = pair.difference + margin;
      pair.p = studentizedRangeUpperTail(std::sqrt(toDouble(pair.difference * pair.difference / variance)), k, t.df);
      t.pairs.push_back(pair);
    }
  }
  return t;
}

}  // namespace kov::anova
