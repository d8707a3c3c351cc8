#include "anova/effect_sizes.h"

namespace kov::anova {

std::optional<Exact> partialEtaSquared(const Exact& f, int df, int errorDf) {
  if (df <= 0 || errorDf <= 0) return std::nullopt;
  return f * df / (f * df + errorDf);
}

std::optional<Exact> omegaSquared(const Exact& f, int df, int errorDf) {
  if (df <= 0 || errorDf <= 0) return std::nullopt;
  const int values = df + errorDf + 1;
  return df * (f - 1) / (df * (f - 1) + values);
}

}  // namespace kov::anova
