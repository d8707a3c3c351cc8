// Sphericity: Mauchly's W and the Greenhouse-Geisser epsilon against a
// second route through the eigenvalues of the double-centred covariance,
// the Huynh-Feldt formulas, spherical data, the corrected tests, and the
// designs where the test is not defined.
#include "anova/sphericity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <random>

#include "anova/mauchly_distribution.h"
#include "group_fixtures.h"

namespace kov::testing {
namespace {

// The eigenvalues of a symmetric matrix by Jacobi's rotations.
std::vector<double> eigenvalues(std::vector<std::vector<double>> a) {
  const size_t n = a.size();
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) off += a[i][j] * a[i][j];
    if (off < 1e-30) break;
    for (size_t p = 0; p < n; ++p)
      for (size_t q = p + 1; q < n; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (size_t k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (size_t k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> values;
  for (size_t i = 0; i < n; ++i) values.push_back(a[i][i]);
  return values;
}

// The second route: the pooled covariance of the trials themselves, double
// centred (rows and columns about their means); its k - 1 largest
// eigenvalues are those of the contrasts' covariance, and W and the
// Greenhouse-Geisser epsilon are functions of them alone.
struct ByEigenvalues {
  double w;
  double gg;
};
ByEigenvalues byEigenvalues(const GroupedSubjects& groups) {
  const size_t k = groups[0][0].size();
  std::vector<std::vector<double>> s(k, std::vector<double>(k, 0.0));
  int df = 0;
  for (const auto& g : groups) {
    std::vector<double> mean(k, 0.0);
    for (const auto& subject : g)
      for (size_t t = 0; t < k; ++t) mean[t] += subject[t] / static_cast<double>(g.size());
    for (const auto& subject : g)
      for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b) s[a][b] += (subject[a] - mean[a]) * (subject[b] - mean[b]);
    df += static_cast<int>(g.size()) - 1;
  }
  std::vector<double> row(k, 0.0);
  double all = 0;
  for (size_t a = 0; a < k; ++a)
    for (size_t b = 0; b < k; ++b) {
      s[a][b] /= df;
      row[a] += s[a][b] / static_cast<double>(k);
    }
  for (double r : row) all += r / static_cast<double>(k);
  for (size_t a = 0; a < k; ++a)
    for (size_t b = 0; b < k; ++b) s[a][b] = s[a][b] - row[a] - row[b] + all;
  std::vector<double> lambda = eigenvalues(s);
  std::sort(lambda.begin(), lambda.end());
  lambda.erase(lambda.begin());  // the 0 of the constant vector
  const double p = static_cast<double>(k - 1);
  double sum = 0, squares = 0, product = 1;
  for (double l : lambda) {
    sum += l;
    squares += l * l;
    product *= l;
  }
  return {product / std::pow(sum / p, p), sum * sum / (p * squares)};
}

GroupedSubjects randomSubjects(std::mt19937& random, int groups, int subjects, int trials) {
  std::normal_distribution<double> noise(0, 1);
  GroupedSubjects result(groups);
  for (auto& g : result)
    for (int i = 0; i < subjects; ++i) {
      // A subject's level, and trials that drift apart: not spherical.
      const double level = 3 * noise(random);
      std::vector<double> subject;
      for (int t = 0; t < trials; ++t) subject.push_back(10 + level + (1 + t) * noise(random));
      g.push_back(subject);
    }
  return result;
}

TEST(Sphericity, MauchlyAndTheEpsilonsAgreeWithTheEigenvaluesOfTheCentredCovariance) {
  std::mt19937 random(1940);
  const struct { int groups, subjects, trials; } shapes[] = {{1, 8, 3}, {1, 12, 5}, {2, 6, 4}, {3, 5, 3}, {1, 30, 10}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.groups) + " x " + std::to_string(shape.subjects) + " x " +
                 std::to_string(shape.trials));
    const GroupedSubjects data = randomSubjects(random, shape.groups, shape.subjects, shape.trials);
    const anova::Sphericity s = anova::sphericity(anova::designOf(data));
    ASSERT_TRUE(s.mauchlyProblem.empty()) << s.mauchlyProblem;
    const ByEigenvalues e = byEigenvalues(data);
    EXPECT_NEAR(approx(s.mauchlyW), e.w, 1e-10 * e.w);
    EXPECT_NEAR(approx(s.greenhouseGeisser), e.gg, 1e-12);
    // The reference's epsilon, through Helmert contrasts of the trials'
    // covariance, and the table's own.
    EXPECT_NEAR(approx(s.greenhouseGeisser), reference::epsilon(data), 1e-12);
    EXPECT_EQ(s.greenhouseGeisser, anova::greenhouseGeisserEpsilon(anova::pooledProducts(anova::designOf(data))));
    const int p = shape.trials - 1, nu = shape.groups * shape.subjects - shape.groups;
    EXPECT_EQ(s.covarianceDf, nu);
    EXPECT_NEAR(s.p, anova::mauchlyLowerTail(-std::log(approx(s.mauchlyW)), nu, p), 1e-12 * s.p);
    EXPECT_EQ(s.lowerBound, anova::Exact(1, p));
    EXPECT_LE(s.lowerBound, s.greenhouseGeisser);
    EXPECT_LE(s.greenhouseGeisser, s.huynhFeldt);
    EXPECT_LE(s.huynhFeldt, 1);
  }
}

TEST(Sphericity, APublishedWorkedExample) {
  // Maxwell and Delaney's reaction times (p. 497): ten subjects under six
  // conditions. Mauchly's W .031084; Greenhouse-Geisser .4855, Huynh-Feldt
  // .6778, as the common tools print them; the chi-square is Mauchly's
  // approximation on 5 x 6 / 2 - 1 = 14 df.
  const std::vector<std::vector<double>> times = {{420, 420, 480, 480, 600, 780}, {420, 480, 480, 360, 480, 600},
                                                  {480, 480, 540, 660, 780, 780}, {420, 540, 540, 480, 780, 900},
                                                  {540, 660, 540, 480, 660, 720}, {360, 420, 360, 360, 480, 540},
                                                  {480, 480, 600, 540, 720, 840}, {480, 600, 660, 540, 720, 900},
                                                  {540, 600, 540, 480, 720, 780}, {480, 420, 540, 540, 660, 780}};
  const anova::Sphericity s = anova::sphericity(anova::designOf({times}));
  ASSERT_TRUE(s.mauchlyProblem.empty()) << s.mauchlyProblem;
  EXPECT_NEAR(approx(s.mauchlyW), 0.031084, 0.0000005);
  EXPECT_NEAR(approx(s.greenhouseGeisser), 0.4855, 0.00005);
  EXPECT_NEAR(approx(s.huynhFeldt), 0.6778, 0.00005);
  EXPECT_EQ(s.covarianceDf, 9);
}

TEST(Sphericity, HuynhFeldtIsTheirsForOneGroupAndLecoutresWithGroups) {
  std::mt19937 random(1976);
  for (int groups : {1, 2, 4}) {
    const GroupedSubjects data = randomSubjects(random, groups, 9, 4);
    const anova::Sphericity s = anova::sphericity(anova::designOf(data));
    const double n = 9.0 * groups, k = 4, gg = approx(s.greenhouseGeisser);
    // Huynh and Feldt (1976): (N (k-1) GG - 2) / ((k-1) (N - g - (k-1) GG));
    // Lecoutre (1991) puts N - g + 1 for the first N.
    const double lecoutre = ((n - groups + 1) * (k - 1) * gg - 2) / ((k - 1) * (n - groups - (k - 1) * gg));
    const double original = (n * (k - 1) * gg - 2) / ((k - 1) * (n - groups - (k - 1) * gg));
    SCOPED_TRACE(groups);
    EXPECT_NEAR(approx(s.huynhFeldt), std::fmin(1.0, lecoutre), 1e-12);
    if (groups == 1) EXPECT_NEAR(approx(s.huynhFeldt), std::fmin(1.0, original), 1e-12);
    else EXPECT_LT(lecoutre, original);
  }
}

TEST(Sphericity, SphericalDataGiveWOfOneAndEpsilonsOfOne) {
  // Each trial raised in turn, and lowered in turn: the contrasts'
  // covariance is a multiple of the identity.
  GroupedSubjects data(1);
  for (int sign : {1, -1})
    for (int t = 0; t < 4; ++t) {
      std::vector<double> subject(4, 5.0);
      subject[t] += sign * 2.0;
      data[0].push_back(subject);
    }
  const anova::Sphericity s = anova::sphericity(anova::designOf(data));
  ASSERT_TRUE(s.mauchlyProblem.empty()) << s.mauchlyProblem;
  EXPECT_EQ(s.mauchlyW, 1);
  EXPECT_EQ(s.p, 1);
  EXPECT_EQ(s.greenhouseGeisser, 1);
  EXPECT_EQ(s.huynhFeldt, 1);
}

TEST(Sphericity, SaysWhyWhereMauchlysTestOrTheEpsilonsCannotBeComputed) {
  std::mt19937 random(5);
  const struct {
    GroupedSubjects data;
    const char* mauchly;
    const char* epsilon;  // "" where the epsilons are computed
  } cases[] = {
      {randomSubjects(random, 1, 5, 7),
       "Mauchly's test is not defined with fewer subjects (5) than trials (7): the trials' covariance matrix is "
       "singular.",
       ""},
      {randomSubjects(random, 2, 3, 6),
       "Mauchly's test is not defined: the trials' covariance matrix rests on 4 degrees of freedom (subjects less "
       "groups), fewer than trials less one (5).",
       ""},
      {randomSubjects(random, 1, 6, 2),
       "With two trials there is a single difference between them: sphericity holds, and Mauchly's test has nothing "
       "to test.",
       ""},
      {{{{1, 2, 3}, {4, 5, 6}, {0, 1, 2}, {7, 8, 9}}},
       "Mauchly's test is not computed: the differences between the trials do not vary.",
       "The epsilons are not computed: the differences between the trials do not vary."},
      // Singular in exact arithmetic, and said which difference makes it
      // so, however near the values lie to singular without being so.
      {{{{1, 2, 3}, {4, 5, 9}, {0, 1, 0}, {7, 8, 9}, {2, 3, 3}}},
       "Mauchly's test is not computed: the trials' covariance matrix is singular, as trial 1 - trial 2 is the "
       "same for every subject.",
       ""},
      {{{{1, 3, 2}, {2, 6, 4}, {0, 4, 2}, {5, 1, 3}, {4, 4, 4}}},
       "Mauchly's test is not computed: the trials' covariance matrix is singular, as trial 1 + trial 2 - 2 x "
       "trial 3 is the same for every subject.",
       ""},
      {{{{1, 2, 3}, {4, 5, 9}, {0, 1, 0}}, {{7, 8, 9}, {2, 3, 3}, {5, 6, 1}}},
       "Mauchly's test is not computed: the trials' covariance matrix is singular, as trial 1 - trial 2 is the "
       "same for every subject within each group.",
       ""},
  };
  for (const auto& c : cases) {
    const anova::Sphericity s = anova::sphericity(anova::designOf(c.data));
    EXPECT_EQ(s.mauchlyProblem, c.mauchly);
    EXPECT_EQ(s.epsilonProblem, c.epsilon);
    if (*c.epsilon == 0) {
      EXPECT_GE(s.greenhouseGeisser, s.lowerBound);
      EXPECT_LE(s.huynhFeldt, 1);
    }
  }
}

TEST(Sphericity, TheCorrectedTestsMultiplyBothDf) {
  const std::vector<std::vector<double>> subjects = {
      {30, 28, 16, 34}, {14, 18, 10, 22}, {24, 20, 18, 30}, {38, 34, 20, 44}, {26, 28, 14, 30}};
  const anova::TestedEffect trials = testedEffects({subjects}, false).front();
  const anova::Sphericity s = anova::sphericity(anova::designOf({subjects}));
  const anova::CorrectedTest gg = anova::correctedTest(trials.f, trials.df, trials.errorDf, s.greenhouseGeisser);
  EXPECT_EQ(gg.df1, 3 * s.greenhouseGeisser);
  EXPECT_EQ(gg.df2, 12 * s.greenhouseGeisser);
  EXPECT_NEAR(gg.p, reference::upperTailF(approx(trials.f), approx(gg.df1), approx(gg.df2)), 1e-9);
  const anova::CorrectedTest lower = anova::correctedTest(trials.f, trials.df, trials.errorDf, s.lowerBound);
  EXPECT_EQ(lower.df1, 1);
  EXPECT_EQ(lower.df2, 4);
  EXPECT_NEAR(lower.p, reference::upperTailF(approx(trials.f), 1, 4), 1e-9);
  EXPECT_GT(lower.p, gg.p);
}

// P(W <= w) under sphericity against a simulation done apart: in R,
// 4,000,000 draws of rWishart(n, I_p) each (seed 27), W = det / (trace /
// p)^p, the share of draws at or below w, for w at six quantiles of the
// draws (rounded to three digits). The shares' standard errors are 1.6E-05
// to 2.5E-04; the exact P lies within 2 of them at every point.
TEST(MauchlyDistribution, AgreesWithASimulationAtSmallAndLargeDf) {
  const struct {
    int n, p;
    double w, simulated, standardError;
  } cases[] = {
      // Eight subjects, seven trials: the fewest subjects the test takes.
      {7, 6, 6.69e-06, 0.000999, 0.000016},
      {7, 6, 7.2e-05, 0.010000, 0.000050},
      {7, 6, 0.000427, 0.050028, 0.000109},
      {7, 6, 0.00333, 0.249867, 0.000216},
      {7, 6, 0.0106, 0.500882, 0.000250},
      {7, 6, 0.0574, 0.899984, 0.000150},
      {9, 3, 0.0675, 0.001003, 0.000016},
      {9, 3, 0.236, 0.050107, 0.000109},
      {9, 3, 0.811, 0.899837, 0.000150},
      {3, 3, 1.53e-07, 0.000999, 0.000016},
      {3, 3, 0.000403, 0.049997, 0.000109},
      {3, 3, 0.36, 0.900160, 0.000150},
      // Two hundred subjects, five trials.
      {199, 4, 0.868, 0.001003, 0.000016},
      {199, 4, 0.896, 0.009980, 0.000050},
      {199, 4, 0.918, 0.050443, 0.000109},
      {199, 4, 0.944, 0.250810, 0.000217},
      {199, 4, 0.959, 0.507583, 0.000250},
      {199, 4, 0.979, 0.898585, 0.000151},
      // Forty-five subjects, ten trials.
      {44, 9, 0.144, 0.001003, 0.000016},
      {44, 9, 0.226, 0.050024, 0.000109},
      {44, 9, 0.45, 0.899847, 0.000150},
      // Three trials, where the distribution is w^((n-1)/2).
      {4, 2, 0.00999, 0.001000, 0.000016},
      {4, 2, 0.136, 0.050215, 0.000109},
      {4, 2, 0.932, 0.899815, 0.000150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " df, " + std::to_string(c.p) + " contrasts, W " + std::to_string(c.w));
    EXPECT_NEAR(anova::mauchlyLowerTail(-std::log(c.w), c.n, c.p), c.simulated, 4 * c.standardError);
  }
}

// Far in the tail the P keeps its relative digits, where a simulation
// cannot go. A second route for three contrasts: W = B2 B3, independent
// betas, so P(W <= w) = P(B3 <= w) + the integral over w < x < 1 of
// f3(x) P(B2 <= w / x), taken here in 20,000 Simpson panels of log x.
double productOfTwoBetasLowerTail(double w, int n) {
  const double a2 = (n - 1) / 2.0, b2 = 5.0 / 6, a3 = (n - 2) / 2.0, b3 = 10.0 / 6;
  const int panels = 20000;
  const double top = -std::log(w), h = top / panels;
  double sum = 0;
  for (int i = 0; i <= panels; ++i) {
    const double u = i * h, x = std::exp(-u);
    const double f = boost::math::ibeta_derivative(a3, b3, x) * x * boost::math::ibeta(a2, b2, std::fmin(1.0, w / x));
    sum += f * (i == 0 || i == panels ? 1 : i % 2 == 1 ? 4 : 2);
  }
  return boost::math::ibeta(a3, b3, w) + sum * h / 3;
}

TEST(MauchlyDistribution, KeepsItsDigitsFarInTheTail) {
  for (int n : {3, 10, 40})
    for (double w : {0.5, 1e-3, 1e-8}) {
      SCOPED_TRACE(std::to_string(n) + " df, W " + std::to_string(w));
      const double p = anova::mauchlyLowerTail(-std::log(w), n, 3);
      EXPECT_NEAR(p, productOfTwoBetasLowerTail(w, n), 1e-6 * p);
    }
  double before = 1;
  for (double minusLog : {0.0, 0.01, 0.1, 1.0, 10.0, 100.0}) {
    const double p = anova::mauchlyLowerTail(minusLog, 44, 9);
    EXPECT_LE(p, before) << minusLog;
    EXPECT_GE(p, 0);
    before = p;
  }
  // A W below a double's range (the growth data of 45 subjects on ten
  // trials has W = 5.42E-13; this is far smaller still).
  EXPECT_LT(anova::mauchlyLowerTail(1000, 44, 9), 1e-100);
  EXPECT_EQ(anova::mauchlyLowerTail(0, 44, 9), 1);
}

}  // namespace
}  // namespace kov::testing
