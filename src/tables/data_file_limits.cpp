/*
 * Rounds counts, checks group sizes against the table and reads numbers, all in single precision.
 */
#include "tables/data_file_limits.h"

#include "platform/rounding.h"
#include "shell/number_scan.h"

namespace kov {

int wholeNumber(float value) { return roundHalfAway(value, 2147483647.0); }

bool groupSizesFit(const float* sizes, int count) {
  float total = 0;
  for (int g = 0; g < count; ++g) {
    if (!(sizes[g] > -0.5f)) return false;  // made whole, below 0 (or NaN)
    total += sizes[g];
  }
  // The half matches the rounding: 200.4 passes as 200, 200.5 does not.
  return total < static_cast<float>(DataFileLimits::kMaxSubjects) + 0.5f;
}

float numberFromText(std::string_view text) { return scanNumber(text).value; }

}  // namespace kov
