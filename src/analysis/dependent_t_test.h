#pragma once
// Choice 2 of the T-test menu: the paired t-test on a variable of
// differences, found by name (DIF, Dif, dif) or generated as Y - X.
#include <string_view>

#include "dataset/data_set.h"

namespace kov {
struct Session;
struct AnalysisSession;

void dependentTTest(AnalysisSession& session);

// The first variable whose name begins with "DIF", "Dif" or "dif"; 0 for none.
int findDifferenceVariable(const DataSet& data);

enum class DifferenceOutcome { made, cancelled, noRoom };

// Asks for X and Y by name and appends Y - X as a new variable named after
// the first three characters of each ("POS-PRE"). With 10 variables there
// is no room: the data set is left as it is and nothing is asked.
// `made` leaves the new variable's number in `number`.
DifferenceOutcome makeDifferenceVariable(Session& session, int& number);

// The paired t statistic, with the sample standard deviation: the divisor-N
// sd of the correlation results is scaled by sqrt(N / (N - 1)), then
// t = ((mean - comparison) * sqrt(N)) / s, brought to three decimals.
// Raises 11 for N of 1 (no spread to estimate) or a zero sd.
float pairedT(float mean, float sdDivisorN, float n, float comparison);

// The phrase of the verdict: "mean".
inline constexpr std::string_view kDependentTQuantity = "mean";

}  // namespace kov
