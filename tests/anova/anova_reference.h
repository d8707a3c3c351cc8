#pragma once
// A second, separate route to the analysis-of-variance numbers, for checking
// the front end: sums of squares from raw totals in long double (the
// bracket terms of the textbooks' computing formulas, with n_j), P from the
// incomplete beta function's continued fraction instead of Boost.Math, and
// the Greenhouse-Geisser epsilon through orthonormal (Helmert) contrasts
// instead of double centring.
#include <cmath>
#include <vector>

namespace kov::testing::reference {

using GroupedSubjects = std::vector<std::vector<std::vector<double>>>;  // [group][subject][trial]

// The continued fraction of the incomplete beta function (modified Lentz).
inline long double betaFraction(long double a, long double b, long double x) {
  const long double tiny = 1e-300L;
  long double c = 1, d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1 / d;
  long double h = d;
  for (int m = 1; m <= 10000; ++m) {
    const long double m2 = 2.0L * m;
    long double aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    for (int half = 0; half < 2; ++half) {
      d = 1 + aa * d;
      if (std::fabs(d) < tiny) d = tiny;
      c = 1 + aa / c;
      if (std::fabs(c) < tiny) c = tiny;
      d = 1 / d;
      h *= d * c;
      aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    }
    if (std::fabs(d * c - 1) < 1e-18L) break;
  }
  return h;
}

// The regularized incomplete beta function I_x(a, b).
inline long double incompleteBeta(long double a, long double b, long double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const long double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
  return 1 - front * betaFraction(b, a, 1 - x) / b;
}

// P(F' >= f) = I_x(d2/2, d1/2) with x = d2 / (d2 + d1 f).
inline double upperTailF(double f, double d1, double d2) {
  return static_cast<double>(incompleteBeta(d2 / 2.0L, d1 / 2.0L, d2 / (d2 + d1 * static_cast<long double>(f))));
}

struct SplitPlotSums {
  long double groups, subjects, trials, interaction, error, total;
};

// Groups x trials from the totals (a one-group layout gives the repeated
// measures design: groups and interaction 0, subjects and error as usual).
inline SplitPlotSums splitPlotSums(const GroupedSubjects& data) {
  const size_t k = data[0][0].size();
  long double grand = 0, squares = 0, groupTerm = 0, cellTerm = 0, subjectTerm = 0;
  std::vector<long double> trialTotals(k, 0);
  long double n = 0;
  for (const auto& group : data) {
    long double groupTotal = 0;
    std::vector<long double> cell(k, 0);
    for (const auto& subject : group) {
      long double p = 0;
      for (size_t j = 0; j < k; ++j) {
        p += subject[j];
        cell[j] += subject[j];
        trialTotals[j] += subject[j];
        squares += static_cast<long double>(subject[j]) * subject[j];
      }
      subjectTerm += p * p / k;
      groupTotal += p;
      n += 1;
    }
    const long double size = group.size();
    groupTerm += groupTotal * groupTotal / (k * size);
    for (long double c : cell) cellTerm += c * c / size;
    grand += groupTotal;
  }
  long double trialTerm = 0;
  for (long double t : trialTotals) trialTerm += t * t / n;
  const long double one = grand * grand / (n * k);
  return {groupTerm - one,
          subjectTerm - groupTerm,
          trialTerm - one,
          cellTerm - groupTerm - trialTerm + one,
          squares - cellTerm - subjectTerm + groupTerm,
          squares - one};
}

// The one-way sums of squares (between, within) from the totals.
inline std::pair<long double, long double> oneWaySums(const std::vector<std::vector<double>>& groups) {
  long double grand = 0, squares = 0, groupTerm = 0, n = 0;
  for (const auto& g : groups) {
    long double t = 0;
    for (double y : g) {
      t += y;
      squares += static_cast<long double>(y) * y;
    }
    groupTerm += t * t / g.size();
    grand += t;
    n += g.size();
  }
  return {groupTerm - grand * grand / n, squares - groupTerm};
}

// Epsilon from the pooled within-groups covariance S: with C the k x (k-1)
// orthonormal Helmert contrasts, M = C'SC and epsilon = tr(M)^2 / ((k-1) tr(M M)).
inline double epsilon(const GroupedSubjects& data) {
  const size_t k = data[0][0].size();
  std::vector<std::vector<double>> s(k, std::vector<double>(k, 0));
  double df = 0;
  for (const auto& group : data) {
    std::vector<double> m(k, 0);
    for (const auto& subject : group)
      for (size_t j = 0; j < k; ++j) m[j] += subject[j] / group.size();
    for (const auto& subject : group)
      for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b) s[a][b] += (subject[a] - m[a]) * (subject[b] - m[b]);
    df += group.size() - 1.0;
  }
  // Helmert column c: (1, ..., 1, -c, 0, ...) / sqrt(c (c + 1)) with c ones.
  std::vector<std::vector<double>> c(k, std::vector<double>(k - 1, 0));
  for (size_t col = 0; col + 1 < k; ++col) {
    const double norm = std::sqrt((col + 1.0) * (col + 2.0));
    for (size_t row = 0; row <= col; ++row) c[row][col] = 1 / norm;
    c[col + 1][col] = -(col + 1.0) / norm;
  }
  std::vector<std::vector<double>> m(k - 1, std::vector<double>(k - 1, 0));
  for (size_t i = 0; i + 1 < k; ++i)
    for (size_t j = 0; j + 1 < k; ++j)
      for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b) m[i][j] += c[a][i] * s[a][b] / df * c[b][j];
  double trace = 0, squares = 0;
  for (size_t i = 0; i + 1 < k; ++i) {
    trace += m[i][i];
    for (size_t j = 0; j + 1 < k; ++j) squares += m[i][j] * m[j][i];
  }
  return trace * trace / ((k - 1) * squares);
}

}  // namespace kov::testing::reference
