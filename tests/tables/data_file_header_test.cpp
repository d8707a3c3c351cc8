// A data file's header line read by the one rule the loader, the export,
// the front end and the telling of a file's kind share.
#include "tables/data_file_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/data_file_loading.h"
#include "tables/data_file_rows.h"
#include "tables/text_input.h"

namespace kov {
namespace {

TEST(DataFileHeader, CountsAreTheNumbersWrittenMadeWholeHalvesAwayFromZero) {
  const std::string kNoHeader =
      "the file does not begin with a data file's header (the counts of variables, subjects and groups)";
  struct Case {
    std::string line;
    long long variables, subjects, groups;
    std::vector<long long> sizes;  // sizes[1..groups]
    std::string refusal;
  };
  const Case cases[] = {
      {" 3  20  2  10  10 ", 3, 20, 2, {10, 10}, ""},
      {" 1  4.4  2  2  2 ", 1, 4, 2, {2, 2}, ""},         // 4.4 subjects are 4
      {" 2.5  3 ", 3, 3, 1, {3}, ""},                     // a half goes away from zero
      {" 1  16777217 ", 1, 16777217, 1, {16777217}, ""},  // exact beyond single precision
      {" 1  6  3  2  2 ", 1, 6, 3, {2, 2, 0}, ""},        // a missing size is 0
      {" 1  6  0 ", 1, 6, 1, {6}, ""},                    // 0 groups are 1
      // A tab joins the numbers around it.
      {"1\t2 3", 12, 3, 1, {3}, "the header gives 12 variables; a data file holds 1 to 10"},
      {" 1 -4  1 ", 1, -4, 1, {-4}, "the header gives a negative count (-4)"},
      {" 1  4  2  6 -2 ", 1, 4, 2, {6, -2}, "the header gives a negative count (-2)"},
      {" 0  5 ", 0, 5, 1, {5}, "the header gives 0 variables; a data file holds 1 to 10"},
      {" 11  2 ", 11, 2, 1, {2}, "the header gives 11 variables; a data file holds 1 to 10"},
      {" 1  2  11 ", 1, 2, 11, {}, "the header gives 11 groups; a data file holds 1 to 10"},
      // Lines that are no header: text, one number alone, a piece with more
      // after its number.
      {"x <- c(1  2)", 0, 0, 1, {0}, kNoHeader},
      {" 3 ", 3, 0, 1, {0}, kNoHeader},
      {" 3  20  two ", 3, 20, 1, {20}, kNoHeader},
      {" 3  20a ", 3, 20, 1, {20}, kNoHeader},
      {"", 0, 0, 1, {0}, kNoHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DataFileHeader h = parseHeader(c.line);
    EXPECT_EQ(h.variables, c.variables);
    EXPECT_EQ(h.subjects, c.subjects);
    EXPECT_EQ(h.groups, c.groups);
    for (size_t g = 0; g < c.sizes.size(); ++g) EXPECT_EQ(h.sizes[g + 1], c.sizes[g]) << "group " << g + 1;
    EXPECT_EQ(headerRefusal(h), c.refusal);
  }
  EXPECT_FALSE(sizesAddUp(parseHeader(" 1  5  2  2  2 ")));
  EXPECT_TRUE(sizesAddUp(parseHeader(" 1  4.4  2  2  2 ")));
}

TEST(DataFileHeader, TheLoaderAndTheExportReadTheSameSubjectsFromIt) {
  const std::string file = " 1  4.4  2  2  2 \r\nX\r\n 1\r\n 2\r\n 3\r\n 4\r\n\x1A";
  TextInput forLoader(file);
  DataFileReader reader(forLoader);
  DataSet data;
  readNames(reader, parseHeader(reader.readTextItem(1)), data, 3);
  EXPECT_EQ(subjectsIn(data), 4);
  EXPECT_EQ(wholeNumber(data.groupSizes[1]) + wholeNumber(data.groupSizes[2]), 4);

  TextInput forExport(file);
  DataFileRows rows(forExport, 1);
  ASSERT_EQ(rows.refusal(), "");
  EXPECT_EQ(rows.subjects(), 4);
  EXPECT_EQ(rows.groups(), 2);
  std::vector<std::string> values;
  std::vector<std::string> read;
  while (rows.nextSubject(values)) read.push_back(values[0]);
  EXPECT_EQ(read, (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
}  // namespace kov
