#pragma once
// What a data file holds at most (the data set's table: 10 variables, 200
// subjects in up to 10 groups) and the reading of its counts and numbers,
// shared by the loader and every reader of a data file as a table.
#include <string_view>

namespace kov {

struct DataFileLimits {
  static constexpr int kMaxVariables = 10;
  static constexpr int kMaxSubjects = 200;
  static constexpr int kMaxGroups = 10;
};

// Rounds halves away from zero, as counts and indices are made whole.
int wholeNumber(float value);

// Whether `count` group sizes fit the table: none of them below 0 once made
// whole, and all of them, added as the subject numbers add them, at most the
// 200 subjects of the table.
bool groupSizesFit(const float* sizes, int count);

// The value of the number written at the start of a text, 0 when there is none.
float numberFromText(std::string_view text);

}  // namespace kov
