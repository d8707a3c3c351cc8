#include "anova/f_distribution.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kov::anova {

double upperTailF(double f, double df1, double df2) {
  const double undefined = std::numeric_limits<double>::quiet_NaN();
  if (!(df1 > 0) || !(df2 > 0) || std::isnan(f) || std::isinf(df1) || std::isinf(df2)) return undefined;
  if (f <= 0) return 1;
  if (std::isinf(f)) return 0;
  try {
    boost::math::fisher_f_distribution<double> distribution(df1, df2);
    return boost::math::cdf(boost::math::complement(distribution, f));
  } catch (const std::exception&) {
    // Boost reports what it cannot evaluate by exception; the table then
    // shows no P rather than a wrong one.
    return undefined;
  }
}

}  // namespace kov::anova
