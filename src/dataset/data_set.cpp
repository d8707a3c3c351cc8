#include "dataset/data_set.h"

#include <algorithm>
#include <cmath>

#include "shell/number_scan.h"

namespace kov {

int wholeNumber(float value) {
  double r = std::round(static_cast<double>(value));  // halves away from zero
  if (std::isnan(r)) return 0;  // never a count; casting it would be undefined
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483647.0) return -2147483647;
  return static_cast<int>(r);
}

int variablesIn(const DataSet& d) { return std::clamp(wholeNumber(d.variableCount), 0, DataSet::kMaxVariables); }
int subjectsIn(const DataSet& d) { return std::clamp(wholeNumber(d.subjectCount), 0, DataSet::kMaxSubjects); }
int groupsIn(const DataSet& d) { return std::clamp(wholeNumber(d.groupCount), 0, DataSet::kMaxGroups); }

int subjectNumberOf(const DataSet& d, int group, int subjectInGroup) {
  int s = subjectInGroup;
  for (int g = 1; g < group && g <= DataSet::kMaxGroups; ++g) s += wholeNumber(d.groupSizes[g]);
  return s;
}

float numberFromText(std::string_view text) { return scanNumber(text).value; }

}  // namespace kov
