#pragma once
// The one data set of the run: up to 10 variables measured on up to 200
// subjects in up to 10 consecutive groups. Indices count from 1, as users
// count them; entry 0 of each table is unused. Counts are reals, made whole
// where they are used.
#include <array>
#include <string>
#include <string_view>

#include "tables/data_file_limits.h"

namespace kov {

struct DataSet {
  static constexpr int kMaxVariables = DataFileLimits::kMaxVariables;
  static constexpr int kMaxSubjects = DataFileLimits::kMaxSubjects;
  static constexpr int kMaxGroups = DataFileLimits::kMaxGroups;

  float variableCount = 0;
  float subjectCount = 0;
  float groupCount = 0;
  std::array<float, kMaxGroups + 1> groupSizes{};
  std::array<std::string, kMaxVariables + 1> variableNames{};
  // values[variable][subject]; allocated once at its full size.
  std::array<std::array<float, kMaxSubjects + 1>, kMaxVariables + 1> values{};
  std::string delimiter = " ";
  std::string outputFormat = "####.##";
  float frequencyCategories = 6;
  std::string fileName;
};

// The counts made whole and kept inside the table, for loops over it.
int variablesIn(const DataSet& data);
int subjectsIn(const DataSet& data);
int groupsIn(const DataSet& data);

// The running subject number of subject k of group g: k plus the sizes of
// the groups before g (just k for group 1 or a group number of 0 or less),
// added as reals and made whole once.
int subjectNumberOf(const DataSet& data, int group, int subjectInGroup);

}  // namespace kov
