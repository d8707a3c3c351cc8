#include "dataset/data_set.h"

#include <algorithm>
#include <cmath>

namespace kov {

int variablesIn(const DataSet& d) { return std::clamp(wholeNumber(d.variableCount), 0, DataSet::kMaxVariables); }
int subjectsIn(const DataSet& d) { return std::clamp(wholeNumber(d.subjectCount), 0, DataSet::kMaxSubjects); }
int groupsIn(const DataSet& d) { return std::clamp(wholeNumber(d.groupCount), 0, DataSet::kMaxGroups); }

int subjectNumberOf(const DataSet& d, int group, int subjectInGroup) {
  // The sizes are added as reals and the sum made whole once: sizes of 2.5
  // and 2.5 put group 3 after subject 5, not 6. A real sum cannot overflow
  // as a sum of huge whole numbers would.
  float s = static_cast<float>(subjectInGroup);
  for (int g = 1; g < group && g <= DataSet::kMaxGroups; ++g) s += d.groupSizes[g];
  return wholeNumber(s);
}

}  // namespace kov
