// The exact distribution of Mauchly's W under sphericity.
//
// The moments. For the sums of squares and products A of p contrasts,
// Wishart with n degrees of freedom and a covariance sigma^2 I, and
// W = det(A) / (trace(A) / p)^p (Mauchly 1940; T. W. Anderson (2003), An
// Introduction to Multivariate Statistical Analysis, 3rd ed., section 10.7),
//   E[W^h] = p^(ph) Gamma(np/2) / Gamma(np/2 + ph)
//            x prod_{j=1..p} Gamma((n-j+1)/2 + h) / Gamma((n-j+1)/2).
// Gauss's multiplication formula writes Gamma(pz) as a product of
// Gamma(z + k/p), k = 0..p-1; paired with the j = k + 1 factors (the first
// pair cancels), the moments are those of a product of independent betas:
//   W = B_2 B_3 ... B_p,  B_j ~ Beta((n-j+1)/2, (j-1)(p+2)/(2p)).
// For p = 2 that is one beta of second parameter 1: P(W <= w) = w^((n-1)/2).
//
// The distribution. Y = -log W has the cumulant function
//   K(s) = log E[exp(sY)] = sum_j log [Gamma(a_j - s) Gamma(a_j + b_j)
//                                      / (Gamma(a_j) Gamma(a_j + b_j - s))]
// for s < min a_j, and for c in (0, min a_j) the inversion integral
//   P(Y > y) = (1 / pi) integral over t > 0 of Re[exp(K(c+it) - (c+it) y) / (c+it)] dt,
// (for c < 0 it gives -P(Y <= y) instead). Taken along the line through the
// saddle point of exp(K(s) - sy), where K'(c) = y, the integrand neither
// oscillates nor cancels near the axis, so a P far in the tail keeps its
// relative precision: the method of S. O. Rice (1980), "Distribution of
// quadratic forms in normal random variables: evaluation by numerical
// integration", SIAM J. Sci. Stat. Comput. 1, 438-448. The integral is
// summed in Gauss-Legendre panels until its remaining tail (the integrand's
// modulus decays as t^-(f/2 + 1), f = p(p+1)/2 - 1) is below 1E-10 of it.
#include "anova/mauchly_distribution.h"

#include <algorithm>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <cmath>
#include <complex>
#include <vector>

namespace kov::anova {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// log Gamma(z) for Re z > 0, up to a multiple of 2 pi i (which exp does not
// see): Stirling's series from |z| >= 15, where its terms to z^-13 leave
// less than 1E-18, reached by Gamma(z + 1) = z Gamma(z).
Complex logGamma(Complex z) {
  Complex shift = 0;
  while (std::abs(z) < 15) {
    shift += std::log(z);
    z += 1.0;
  }
  const Complex r = 1.0 / z, r2 = r * r;
  const Complex series =
      r * (1.0 / 12 +
           r2 * (-1.0 / 360 +
                 r2 * (1.0 / 1260 + r2 * (-1.0 / 1680 + r2 * (1.0 / 1188 + r2 * (-691.0 / 360360 + r2 / 156.0))))));
  return (z - 0.5) * std::log(z) - z + 0.5 * std::log(2 * kPi) + series - shift;
}

// The betas' parameters, each a_j written as its distance from the least,
// so that s close to that least loses no digits.
struct Betas {
  std::vector<double> above;  // a_j - min a
  std::vector<double> b;
  std::vector<double> logNorm;  // log [Gamma(a_j + b_j) / Gamma(a_j)]
  double least = 0;             // min a_j
  double f = 0;                 // the chi-square df the tail decays by
};

Betas betasOf(int n, int p) {
  Betas d;
  d.least = (n - p + 1) / 2.0;
  for (int j = 2; j <= p; ++j) {
    const double a = (n - j + 1) / 2.0, b = (j - 1) * (p + 2) / (2.0 * p);
    d.above.push_back(a - d.least);
    d.b.push_back(b);
    d.logNorm.push_back(std::lgamma(a + b) - std::lgamma(a));
  }
  d.f = p * (p + 1) / 2.0 - 1;
  return d;
}

// K and its first two derivatives at s = least - x, x > 0.
Complex cumulant(const Betas& d, Complex x) {
  Complex k = 0;
  for (size_t j = 0; j < d.b.size(); ++j) {
    const Complex u = d.above[j] + x;
    k += logGamma(u) - logGamma(u + d.b[j]) + d.logNorm[j];
  }
  return k;
}
double slope(const Betas& d, double x) {
  double k = 0;
  for (size_t j = 0; j < d.b.size(); ++j) {
    const double u = d.above[j] + x;
    k += boost::math::digamma(u + d.b[j]) - boost::math::digamma(u);
  }
  return k;
}
double curvature(const Betas& d, double x) {
  double k = 0;
  for (size_t j = 0; j < d.b.size(); ++j) {
    const double u = d.above[j] + x;
    k += boost::math::trigamma(u) - boost::math::trigamma(u + d.b[j]);
  }
  return k;
}

// The nodes and weights of 16-point Gauss-Legendre on [-1, 1], one of
// each pair of nodes +-x.
constexpr double kNodes[8] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274, 0.6178762444026438,
                              0.7554044083550030, 0.8656312023878318, 0.9445750230732326, 0.9894009349916499};
constexpr double kWeights[8] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025, 0.1495959888165767,
                                0.1246289712555339, 0.0951585116824928, 0.0622535239386479, 0.0271524594117541};
constexpr int kMostPanels = 200000;

}  // namespace

double mauchlyLowerTail(double y, int n, int p) {
  if (!(y > 0)) return 1;
  if (p == 2) return std::exp(-y * (n - 1) / 2.0);
  const Betas d = betasOf(n, p);
  // The saddle point: K' rises from 0 (s far below 0) to infinity (s at
  // the least a_j), so bisection on log x finds K'(s) = y.
  double low = std::log(1e-300), high = std::log(1e300);
  for (int i = 0; i < 200 && high - low > 1e-15; ++i) {
    const double mid = (low + high) / 2;
    if (slope(d, std::exp(mid)) > y) low = mid;
    else high = mid;
  }
  double x = std::exp((low + high) / 2);
  double c = d.least - x;
  double spread = std::sqrt(curvature(d, x));
  // Next to the pole at s = 0 (y near the mean of Y) the line is moved a
  // spread of the tilted distribution away from it.
  if (std::fabs(c) * spread < 1) {
    c = c >= 0 ? std::min(1 / spread, d.least / 2) : -1 / spread;
    x = d.least - c;
    spread = std::sqrt(curvature(d, x));
  }
  const double base = cumulant(d, x).real() - c * y;
  auto integrand = [&](double t) {
    const Complex s(c, t);
    return std::exp(cumulant(d, Complex(x, -t)) - s * y - base) / s;
  };
  // Panels of half a spread, or of a half-period of exp(-ity) where that
  // turns faster.
  const double h = std::min(0.5 / spread, 1 / y);
  double sum = 0;
  for (int panel = 0; panel < kMostPanels; ++panel) {
    const double mid = (panel + 0.5) * h, half = h / 2;
    double part = 0;
    for (int i = 0; i < 8; ++i)
      part += kWeights[i] * (integrand(mid - half * kNodes[i]).real() + integrand(mid + half * kNodes[i]).real());
    sum += part * half;
    const double end = (panel + 1) * h;
    if (end * spread < 5) continue;
    // What is left: the modulus times the time exp(-ity) needs to turn,
    // integrated out along its decay.
    const double left = std::abs(integrand(end)) * std::min(end, 1 / y) * 2 / d.f;
    if (left < 1e-10 * std::fabs(sum)) break;
  }
  const double tail = std::exp(base) * sum / kPi;
  return std::clamp(c > 0 ? tail : 1 + tail, 0.0, 1.0);
}

}  // namespace kov::anova
