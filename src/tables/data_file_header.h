#pragma once
// A data file's header line read by the one rule every reader of a data file
// follows (the loader, the export, the front end and the telling of a file's
// kind): the line cut into numbers at blanks only, each piece read as the
// number written at its start; the first three are the counts of variables,
// subjects and groups (a missing one is 0, and 0 groups are 1), then with
// more than one group the group sizes. Counts are reals made whole by
// rounding halves away from zero where they are used, so " 1  4.4  2  2  2 "
// holds 4 subjects in two groups of 2.
#include <array>
#include <string>
#include <string_view>

#include "tables/data_file_limits.h"

namespace kov {

struct DataFileHeader {
  // As the loader holds them, in single precision.
  float variableCount = 0;
  float subjectCount = 0;
  float groupCount = 0;  // 0 is read as 1
  std::array<float, DataFileLimits::kMaxGroups + 1> groupSizes{};
  int sizesGiven = 0;  // groupSizes[1..sizesGiven] are the header's

  // The same counts made whole, each from the number as written (so a count
  // of millions of subjects is exact): for the readers of files of any size.
  // The sizes are given for 2 to 10 groups; with one group its size is the
  // subject count.
  long long variables = 0;
  long long subjects = 0;
  long long groups = 1;
  std::array<long long, DataFileLimits::kMaxGroups + 1> sizes{};
  // Whether the line holds at least two pieces and every piece is a number
  // and nothing else: how a data file is told from a text, CSV or hand-off
  // file, whose first line the rule would read as counts of 0.
  bool numbersOnly = false;

  // Whether the counts fit the table: 0..10 variables, 0..200 subjects,
  // 0..10 groups, and group sizes of at least 0 that add up to at most 200.
  bool fitsTable() const;
  // Whether it gives at least one variable and one subject: the first line
  // of a text or binary file gives none.
  bool holdsData() const;
  // Whether it asks for more subjects than the table holds.
  bool tooManySubjects() const;
};

DataFileHeader parseHeader(std::string_view line);

// Why a header is not one a data file of any size can be read by (the
// export's and the front end's test), empty when it is one: a line that is
// not numbers, a negative count, no variable or more than 10, more than 10
// groups. Group sizes that do not add up to the subjects are left to the
// reader, which may not need the groups.
std::string headerRefusal(const DataFileHeader& header);

// Whether the group sizes add up to the subject count.
bool sizesAddUp(const DataFileHeader& header);

}  // namespace kov
