#pragma once
// The regression designs of the front end: a variable on others (multiple
// regression) or on the powers of one other (a polynomial), with or
// without an intercept, fitted exactly on every digit of the file. The
// screens ask for the model; the fit and its heading serve the batch
// report too.
#include <optional>
#include <string>
#include <vector>

#include "anova/linear_model.h"

namespace kov {
struct Session;
namespace anova {
struct DesignFile;

// The highest power a polynomial takes, as many as the package's variables.
inline constexpr int kMaxRegressionDegree = 10;

struct RegressionModel {
  // The file's variables (numbers from 1), the dependent variable last: the
  // predictors before it, or for a polynomial the one predictor.
  std::vector<int> columns;
  int degree = 0;  // > 0: a polynomial of this degree in the one predictor
  bool intercept = true;
};

// The names of the model's terms (x, x^2, .. for a polynomial), the
// dependent variable's last.
std::vector<std::string> termNames(const DesignFile& file, const RegressionModel& model);

// "MULTIPLE REGRESSION OF Y ON A AND B: N = 20" (", THROUGH THE ORIGIN"
// without the intercept).
std::string regressionHeading(const DesignFile& file, const RegressionModel& model, long long n);

// The file's values of the model read and fitted; nothing, with `problem`
// saying why, when the file no longer holds them or the model cannot be
// fitted.
std::optional<LinearFit> fitRegression(Session& session, const DesignFile& file, const RegressionModel& model,
                                       std::string& problem);

void runMultipleRegression(Session& session, const DesignFile& file);
void runPolynomialRegression(Session& session, const DesignFile& file);

}  // namespace anova
}  // namespace kov
