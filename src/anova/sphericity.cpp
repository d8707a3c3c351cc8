#include "anova/sphericity.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "anova/f_distribution.h"

namespace kov::anova {
namespace {

using Matrix = std::vector<std::vector<double>>;

// Helmert contrasts scaled to length 1: row r compares trial r + 1 with
// the mean of the trials before it. Any orthonormal set gives the same W
// and epsilons.
Matrix helmertContrasts(int trials) {
  Matrix c(trials - 1, std::vector<double>(trials, 0.0));
  for (int r = 0; r < trials - 1; ++r) {
    const double m = r + 1;
    const double scale = 1 / std::sqrt(m * (m + 1));
    for (int t = 0; t <= r; ++t) c[r][t] = scale;
    c[r][r + 1] = -m * scale;
  }
  return c;
}

// The contrasts of each subject, their covariance about each group's mean
// contrasts, pooled and divided by subjects less groups.
Matrix contrastCovariance(const GroupedSubjects& groups, const Matrix& contrasts, int df) {
  const size_t p = contrasts.size();
  Matrix m(p, std::vector<double>(p, 0.0));
  for (const auto& group : groups) {
    std::vector<std::vector<double>> scores;
    std::vector<double> mean(p, 0.0);
    for (const auto& subject : group) {
      std::vector<double> s(p, 0.0);
      for (size_t r = 0; r < p; ++r)
        for (size_t t = 0; t < subject.size(); ++t) s[r] += contrasts[r][t] * subject[t];
      for (size_t r = 0; r < p; ++r) mean[r] += s[r];
      scores.push_back(std::move(s));
    }
    for (double& v : mean) v /= static_cast<double>(group.size());
    for (const auto& s : scores)
      for (size_t r = 0; r < p; ++r)
        for (size_t c = 0; c < p; ++c) m[r][c] += (s[r] - mean[r]) * (s[c] - mean[c]);
  }
  for (auto& row : m)
    for (double& v : row) v /= df;
  return m;
}

// The determinant by Gaussian elimination with partial pivoting.
double determinant(Matrix a) {
  const size_t n = a.size();
  double det = 1;
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (a[pivot][col] == 0) return 0;
    if (pivot != col) {
      std::swap(a[pivot], a[col]);
      det = -det;
    }
    det *= a[col][col];
    for (size_t r = col + 1; r < n; ++r) {
      const double factor = a[r][col] / a[col][col];
      for (size_t c = col; c < n; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  return det;
}

double upperTailChiSquare(double x, double df) {
  try {
    boost::math::chi_squared_distribution<double> distribution(df);
    return boost::math::cdf(boost::math::complement(distribution, x));
  } catch (const std::exception&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

std::string text(int n) { return std::to_string(n); }

}  // namespace

Sphericity sphericity(const GroupedSubjects& groups) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Sphericity s;
  s.mauchlyW = s.chiSquare = s.p = s.greenhouseGeisser = s.huynhFeldt = s.lowerBound = nan;
  int subjects = 0;
  for (const auto& group : groups) subjects += static_cast<int>(group.size());
  s.trials = groups.empty() || groups[0].empty() ? 0 : static_cast<int>(groups[0][0].size());
  s.covarianceDf = subjects - static_cast<int>(groups.size());
  const int p = s.trials - 1;
  if (p < 1 || s.covarianceDf < 1) {
    s.mauchlyProblem = s.epsilonProblem =
        "Sphericity is not assessed: it needs two or more trials and more subjects than groups.";
    return s;
  }
  s.lowerBound = 1.0 / p;
  const Matrix m = contrastCovariance(groups, helmertContrasts(s.trials), s.covarianceDf);
  double trace = 0, squares = 0;
  for (int r = 0; r < p; ++r) {
    trace += m[r][r];
    for (int c = 0; c < p; ++c) squares += m[r][c] * m[r][c];
  }
  // Differences that are the same for every subject leave only rounding in
  // the trace, far below the square of the values' 14th digit.
  double scale = 0;
  for (const auto& group : groups)
    for (const auto& subject : group)
      for (double y : subject) scale += y * y;
  const bool noSpread = !(trace > 1e-28 * scale / (subjects * s.trials));
  if (noSpread) {
    s.epsilonProblem = "The epsilons are not computed: the differences between the trials do not vary.";
  } else {
    const double nu = s.covarianceDf;
    s.greenhouseGeisser = trace * trace / (p * squares);
    const double below = p * (nu - p * s.greenhouseGeisser);
    // Few subjects put the estimate's denominator at or below 0, where it
    // is past its cap of 1.
    s.huynhFeldt = below > 0 ? std::fmin(1.0, ((nu + 1) * p * s.greenhouseGeisser - 2) / below) : 1.0;
  }
  s.chiSquareDf = p * (p + 1) / 2 - 1;
  if (p == 1) {
    s.mauchlyProblem =
        "With two trials there is a single difference between them: sphericity holds, and "
        "Mauchly's test has nothing to test.";
  } else if (s.covarianceDf < p) {
    s.mauchlyProblem =
        groups.size() == 1
            ? "Mauchly's test is not defined with fewer subjects (" + text(subjects) + ") than trials (" +
                  text(s.trials) + "): the trials' covariance matrix is singular."
            : "Mauchly's test is not defined: the trials' covariance matrix rests on " + text(s.covarianceDf) +
                  " degrees of freedom (subjects less groups), fewer than trials less one (" + text(p) + ").";
  } else if (noSpread) {
    s.mauchlyProblem = "Mauchly's test is not computed: the differences between the trials do not vary.";
  } else {
    s.mauchlyW = determinant(m) / std::pow(trace / p, p);
    if (!(s.mauchlyW > 1e-12)) {
      s.mauchlyW = nan;
      s.mauchlyProblem =
          "Mauchly's test is not computed: the trials' covariance matrix is singular "
          "(some difference between the trials is the same for every subject, or a sum of others).";
    } else {
      s.chiSquare = -(s.covarianceDf - (2.0 * p * p + p + 2) / (6.0 * p)) * std::log(s.mauchlyW);
      s.p = upperTailChiSquare(std::fmax(0.0, s.chiSquare), s.chiSquareDf);
    }
  }
  return s;
}

CorrectedTest correctedTest(double f, double df, double errorDf, double epsilon) {
  CorrectedTest t;
  t.df1 = epsilon * df;
  t.df2 = epsilon * errorDf;
  t.p = upperTailF(f, t.df1, t.df2);
  return t;
}

}  // namespace kov::anova
