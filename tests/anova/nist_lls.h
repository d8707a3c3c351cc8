#pragma once
// The NIST StRD linear-regression sets (tests/anova/nist_lls, NIST's own
// files): the data and every certified figure as NIST writes them.
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anova/exact_number.h"
#include "anova/linear_model.h"

namespace kov::testing {

struct NistSet {
  std::vector<std::vector<std::string>> rows;      // y first, then x1, x2, ..
  std::vector<std::string> estimates, deviations;  // B0, B1, .. as certified
  std::string residualDeviation, rSquared;
  std::string regressionDf, regressionSs, regressionMs, f, residualDf, residualSs, residualMs;
};

inline std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

inline NistSet readNist(const std::string& name) {
  std::ifstream in(std::string(KOV_SOURCE_DIR) + "/tests/anova/nist_lls/" + name + ".dat");
  NistSet set;
  bool data = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = wordsOf(line);
    if (w.empty()) continue;
    if (data) {
      set.rows.push_back(w);
    } else if (w[0] == "Data:" && w.size() > 1 && w[1] == "y") {
      data = true;
    } else if (w.size() == 3 && w[0].size() >= 2 && w[0][0] == 'B' &&
               std::isdigit(static_cast<unsigned char>(w[0][1]))) {
      set.estimates.push_back(w[1]);
      set.deviations.push_back(w[2]);
    } else if (w[0] == "Standard" && w.size() == 3) {
      set.residualDeviation = w[2];
    } else if (w[0] == "R-Squared") {
      set.rSquared = w[1];
    } else if (w[0] == "Regression" && w.size() == 5) {
      set.regressionDf = w[1], set.regressionSs = w[2], set.regressionMs = w[3], set.f = w[4];
    } else if (w[0] == "Residual" && w.size() == 4) {
      set.residualDf = w[1], set.residualSs = w[2], set.residualMs = w[3];
    }
  }
  return set;
}

// The least-squares fit of rows as NIST writes them (y first, then x1,
// x2, ..): on the predictors as they stand, or with `degree` > 0 on the
// powers of x (named x, x^2, ..); `names` gets the terms' names, y last.
inline anova::LinearFit fitOf(const std::vector<std::vector<std::string>>& rows, int degree, bool intercept,
                              std::vector<std::string>& names) {
  const int predictors = degree > 0 ? degree : static_cast<int>(rows[0].size()) - 1;
  anova::CrossProducts sums(predictors + 1);
  std::vector<anova::ExactDecimal> row;
  for (const std::vector<std::string>& texts : rows) {
    std::vector<anova::ExactDecimal> r;
    for (const std::string& t : texts) r.push_back(anova::decimalFromText(t));
    if (degree > 0) {
      anova::polynomialRow(r[1], r[0], degree, row);
    } else {
      row.assign(r.begin() + 1, r.end());
      row.push_back(r[0]);
    }
    sums.add(row);
  }
  names.clear();
  for (int i = 1; i <= predictors; ++i)
    names.push_back(degree > 0 ? "x^" + std::to_string(i) : "x" + std::to_string(i));
  if (degree > 0) names[0] = "x";
  names.emplace_back("y");
  return anova::fitLinearModel(sums, names, intercept);
}

}  // namespace kov::testing
