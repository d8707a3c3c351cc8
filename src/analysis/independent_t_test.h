#pragma once
// Choice 1 of the T-test menu: two groups compared on one variable with the
// pooled-variance t statistic, judged against the table of critical values.
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "shell/output_device.h"

namespace kov {
struct Session;

struct GroupStatistics {
  float n = 0;
  float shift = 0;  // the group's first value; the sums are of values less it
  float sum = 0;
  float sumOfSquares = 0;
  float mean = 0;
  float sumOfSquaredDeviations = 0;  // SS
  float sd = 0;                      // divisor n - 1
};

struct IndependentTResult {
  GroupStatistics first, second;
  float df = 0;
  float t = 0;  // absolute value, brought to three decimals
};

// The computation alone for variable `variable` and groups `first` and
// `second` (whole numbers 1..groupCount). Raises 11 for an empty group, a
// group of one subject or two groups without spread, 5 for a negative
// rounding residue under a square root.
IndependentTResult computeIndependentT(const DataSet& data, int variable, int first, int second);

// computeIndependentT in its three steps, for the test's screen that writes
// between them: the groups' sums and df, then each group's mean, SS and sd,
// then the pooled t.
IndependentTResult sumIndependentGroups(const DataSet& data, int variable, int first, int second);
void completeGroupStatistics(IndependentTResult& result);
void completePooledT(IndependentTResult& result);

void independentTTest(Session& session);

// The report's lines, on the screen and for kov --report alike: the heading
// with the variable's name, then (once the groups' statistics are known)
// the two groups' lines; the verdict follows with kIndependentTQuantity.
void writeIndependentTHeading(OutputDevice& out, const std::string& variableName);
void writeIndependentTGroups(OutputDevice& out, int first, int second, const IndependentTResult& result);
inline constexpr std::string_view kIndependentTQuantity = "difference between the means";

}  // namespace kov
