#pragma once
// Data menu entry 4: changes counts, group sizes, names, single values and
// the three settings.
#include <string_view>

namespace kov {
struct Session;
void editData(Session& session);

// The group, subject within the group and variable of a data-point answer
// such as "1.5.2": three numbers between full stops, runs of full stops
// counting as one, a missing number reading as 0.
struct DataPoint {
  float group = 0;
  float subject = 0;
  float variable = 0;
};
DataPoint parseDataPoint(std::string_view answer);
}  // namespace kov
