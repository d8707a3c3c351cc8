// The studentized range distribution by the method of
//   M. D. Copenhaver and B. S. Holland (1988), "Computation of the
//   distribution of the maximum studentized range statistic with
//   application to multiple significance testing of simple effects",
//   Journal of Statistical Computation and Simulation 30, 1-15.
// Their method is two nested integrals, each by 16-point Gauss-Legendre
// quadrature over panels:
//   the range of k standard normal values (Hartley's single integral)
//     P(R <= w) = k * integral over z of phi(z) [Phi(z) - Phi(z - w)]^(k-1),
//   and the studentized range, averaging that over the distribution of s
//     P(Q <= q) = integral over s > 0 of f_df(s) P(R <= q s),
//   where f_df is the density of the square root of a chi-square variable
//   with df degrees of freedom divided by df. For a large df, P(Q <= q) is
//   P(R <= q) give or take about 1/df; they switch to it at df 25000, which
//   moves P by 5E-05 there, so here the switch waits until 1E+08. The
//   panels cover the whole range where either integrand is not 0 to double
//   precision, so no stopping rule is needed.
#include "anova/studentized_range.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kov::anova {
namespace {

constexpr int kPoints = 16;
constexpr double kLargeDf = 1e8;
constexpr double kPi = 3.14159265358979323846;

struct GaussLegendre {
  std::array<double, kPoints> nodes{};  // on [-1, 1]
  std::array<double, kPoints> weights{};
};

// The nodes are the roots of the Legendre polynomial P_16, found by Newton's
// method from Chebyshev's approximations of them; the weights follow from
// the derivative at each root.
GaussLegendre makeGaussLegendre() {
  GaussLegendre rule;
  for (int i = 0; i < kPoints; ++i) {
    double x = std::cos(kPi * (i + 0.75) / (kPoints + 0.5));
    double derivative = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1, p1 = x;
      for (int n = 2; n <= kPoints; ++n) {
        const double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
        p0 = p1;
        p1 = p2;
      }
      derivative = kPoints * (x * p1 - p0) / (x * x - 1);
      const double step = p1 / derivative;
      x -= step;
      if (std::fabs(step) < 1e-16) break;
    }
    rule.nodes[i] = x;
    rule.weights[i] = 2 / ((1 - x * x) * derivative * derivative);
  }
  return rule;
}

const GaussLegendre& rule() {
  static const GaussLegendre r = makeGaussLegendre();
  return r;
}

// The integral of f over [a, b] in `panels` equal panels.
template <typename F>
double integrate(F f, double a, double b, int panels) {
  const GaussLegendre& gl = rule();
  const double width = (b - a) / panels;
  double sum = 0;
  for (int p = 0; p < panels; ++p) {
    const double centre = a + (p + 0.5) * width, half = width / 2;
    for (int i = 0; i < kPoints; ++i) sum += gl.weights[i] * f(centre + half * gl.nodes[i]);
  }
  return sum * width / 2;
}

double normalDensity(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * kPi); }
double upperNormal(double z) { return std::erfc(z / std::sqrt(2.0)) / 2; }

// The range's integral over z runs over [-9.5, 9.5] (phi(z) is below 1e-19
// beyond) in 8 panels of the 16-point rule: always the same 128 nodes, so
// phi and both normal tails are taken there once.
constexpr int kRangePanels = 8;
constexpr double kRangeEdge = 9.5;
struct RangeNodes {
  std::array<double, kPoints * kRangePanels> z{}, weight{}, density{}, upper{}, lower{};
};
const RangeNodes& rangeNodes() {
  static const RangeNodes nodes = [] {
    RangeNodes n;
    const GaussLegendre& gl = rule();
    const double width = 2 * kRangeEdge / kRangePanels;
    for (int p = 0; p < kRangePanels; ++p)
      for (int i = 0; i < kPoints; ++i) {
        const size_t j = static_cast<size_t>(p * kPoints + i);
        n.z[j] = -kRangeEdge + (p + 0.5) * width + width / 2 * gl.nodes[i];
        n.weight[j] = gl.weights[i] * width / 2;
        n.density[j] = normalDensity(n.z[j]);
        n.upper[j] = upperNormal(n.z[j]);
        n.lower[j] = upperNormal(-n.z[j]);
      }
    return n;
  }();
  return nodes;
}

// x^n for a whole n >= 0, by squaring.
double power(double x, int n) {
  double result = 1;
  for (; n > 0; n >>= 1, x *= x)
    if (n & 1) result *= x;
  return result;
}

// A term below this share of the largest one the integral can hold is
// left out: it could not move a double's last digit.
constexpr double kNegligible = 1e-17;

// P(R <= w) for the range R of k standard normal values:
// k * integral of phi(z) [Phi(z) - Phi(z - w)]^(k-1), with Phi(z) - Phi(z -
// w) taken from the tail on the far side of the interval's centre so that
// it keeps its digits where both terms are near 1. A node where even
// phi(z) Phi(z)^(k-1), the term's bound, is negligible is passed over.
double rangeCdf(double w, int k) {
  if (!(w > 0)) return 0;
  if (std::isinf(w)) return 1;
  const RangeNodes& n = rangeNodes();
  double p = 0;
  for (size_t j = 0; j < n.z.size(); ++j) {
    if (n.density[j] * power(n.lower[j], k - 1) < kNegligible) continue;
    const double z = n.z[j];
    const double interval = z - w / 2 >= 0 ? upperNormal(z - w) - n.upper[j] : n.lower[j] - upperNormal(w - z);
    p += n.weight[j] * n.density[j] * power(interval, k - 1);
  }
  return std::fmin(1.0, k * p);
}

bool inDomain(int k, double df) { return k >= 2 && k <= 100 && df >= 1; }

}  // namespace

double studentizedRangeCdf(double q, int k, double df) {
  if (std::isnan(q) || std::isnan(df) || !inDomain(k, df)) return std::numeric_limits<double>::quiet_NaN();
  if (!(q > 0)) return 0;
  if (std::isinf(q)) return 1;
  if (df > kLargeDf) return rangeCdf(q, k);
  // The density of s: 2 (df/2)^(df/2) / Gamma(df/2) s^(df-1) exp(-df s^2 / 2),
  // taken in logarithms so that large df neither overflows nor underflows.
  const double half = df / 2;
  const double logScale = std::log(2.0) + half * std::log(half) - std::lgamma(half);
  auto density = [&](double s) {
    if (!(s > 0)) return df == 1 ? std::exp(logScale) : 0.0;
    return std::exp(logScale + (df - 1) * std::log(s) - half * s * s);
  };
  // s has its mode at sqrt((df - 1) / df) and a spread of about
  // 1 / sqrt(2 df); 14 spreads either side leave out less than 1e-30.
  const double mode = std::sqrt((df - 1) / df), spread = 1 / std::sqrt(2 * df);
  const double from = std::fmax(0.0, mode - 14 * spread), to = mode + 14 * spread;
  // P(R <= q s) climbs from 0 to 1 while q s runs from 0 to about 9; where
  // that is a small part of the range of s (few df, a large q) it has
  // panels of its own, or they would pass over its rise.
  const double rise = std::clamp(9 / q, from, to);
  // P(R <= q s) rises with s: from the least s where it is 1 to within a
  // double's last digit, it is 1 at every larger one.
  const double peak = density(mode);
  double whole = std::numeric_limits<double>::infinity();
  auto integrand = [&](double s) {
    const double d = density(s);
    if (d < kNegligible * peak) return 0.0;
    if (s >= whole) return d;
    const double r = rangeCdf(q * s, k);
    if (r >= 1 - kNegligible) whole = std::fmin(whole, s);
    return d * r;
  };
  double p = 0;
  if (rise > from) p += integrate(integrand, from, rise, 16);
  if (to > rise) p += integrate(integrand, rise, to, 16);
  return std::fmin(1.0, std::fmax(0.0, p));
}

double studentizedRangeUpperTail(double q, int k, double df) {
  const double p = studentizedRangeCdf(q, k, df);
  return std::isnan(p) ? p : std::fmax(0.0, 1 - p);
}

double studentizedRangeQuantile(double p, int k, double df) {
  const double undefined = std::numeric_limits<double>::quiet_NaN();
  if (!(p > 0 && p < 1) || std::isnan(df) || !inDomain(k, df)) return undefined;
  // A bracket [low, high] of the root, widened until it holds it, then
  // regula falsi with the Illinois change (the end that stays has its
  // value halved), which keeps the bracket and converges fast.
  double low = 0, high = 4;
  double fLow = -p, fHigh = studentizedRangeCdf(high, k, df) - p;
  while (fHigh < 0) {
    low = high;
    fLow = fHigh;
    high *= 2;
    if (high > 1e6) return undefined;
    fHigh = studentizedRangeCdf(high, k, df) - p;
  }
  int side = 0;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double q = (low * fHigh - high * fLow) / (fHigh - fLow);
    const double fq = studentizedRangeCdf(q, k, df) - p;
    if (fq == 0 || high - low < 1e-12 * high) return q;
    if (fq < 0) {
      low = q;
      fLow = fq;
      if (side == -1) fHigh /= 2;
      side = -1;
    } else {
      high = q;
      fHigh = fq;
      if (side == 1) fLow /= 2;
      side = 1;
    }
    if (std::fabs(fq) < 1e-14) return q;
  }
  return (low + high) / 2;
}

}  // namespace kov::anova
