// CSV files as R and spreadsheets write them, through kov --import with the
// options made for them: the data file written byte for byte and each line
// the user is told, and the round trip data file -> CSV -> data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/csv_commands.h"
#include "platform/posix_disk.h"
#include "support/temp_directory.h"

namespace kov::testing {
namespace {

struct Shape {
  const char* what;
  std::string csv;
  ImportOptions options;
  std::string dat;                 // the data file written
  std::vector<std::string> notes;  // each after "DATA.csv: "
};

ImportOptions group(const std::string& column, bool sorted = false) {
  ImportOptions o;
  o.groupColumn = column;
  o.groupOrderSorted = sorted;
  return o;
}

ImportOptions columns(std::vector<std::string> list, std::optional<std::string> groupColumn = std::nullopt) {
  ImportOptions o;
  o.columns = std::move(list);
  o.groupColumn = std::move(groupColumn);
  return o;
}

TEST(CsvShapes, TheFilesRAndSpreadsheetsWriteImportWithTheirOptions) {
  // R's write.csv(PlantGrowth[c(1, 11, 21, 12, 22), ]): row names, a factor.
  const std::string plants =
      "\"\",\"weight\",\"group\"\n\"1\",4.17,\"ctrl\"\n\"11\",4.81,\"trt1\"\n\"21\",6.31,\"trt2\"\n"
      "\"12\",4.17,\"trt1\"\n\"22\",5.12,\"trt2\"\n";
  const std::string rowNames = "column 1 has no name: read as row names and left out (--keep-first-column keeps it)";
  ImportOptions keep;
  keep.keepFirstColumn = true;
  ImportOptions drop;
  drop.dropIncomplete = true;
  ImportOptions dropByGroup = group("g");
  dropByGroup.dropIncomplete = true;
  const Shape shapes[] = {
      {"R's row names and factor labels",
       plants,
       group("group"),
       " 1  5  3  1  2  2 \r\nweight\r\n 4.17\r\n 4.81\r\n 4.17\r\n 6.31\r\n 5.12\r\n\x1A",
       {rowNames, "group 1 = ctrl, 2 = trt1, 3 = trt2"}},
      {"the group column by its number",
       plants,
       group("3"),
       " 1  5  3  1  2  2 \r\nweight\r\n 4.17\r\n 4.81\r\n 4.17\r\n 6.31\r\n 5.12\r\n\x1A",
       {rowNames, "group 1 = ctrl, 2 = trt1, 3 = trt2"}},
      {"labels numbered as they first appear",
       "g,x\ntrt10,1\nctrl,2\ntrt2,3\ntrt10,4\n",
       group("g"),
       " 1  4  3  2  1  1 \r\nx\r\n 1\r\n 4\r\n 2\r\n 3\r\n\x1A",
       {"group 1 = trt10, 2 = ctrl, 3 = trt2"}},
      {"labels sorted as read, trt2 before trt10",
       "g,x\ntrt10,1\nctrl,2\ntrt2,3\ntrt10,4\n",
       group("g", true),
       " 1  4  3  1  1  2 \r\nx\r\n 2\r\n 3\r\n 1\r\n 4\r\n\x1A",
       {"group 1 = ctrl, 2 = trt2, 3 = trt10"}},
      {"group numbers 1 and 3 become 1 and 2, sorted or not",
       "g,x\n3,1\n1,2\n",
       group("g", true),
       " 1  2  2  1  1 \r\nx\r\n 2\r\n 1\r\n\x1A",
       {"group 1 = 1, 2 = 3"}},
      {"codes 0 and 1 with a word among them are labels",
       "sex,x\n0,1\n1,2\nunknown,3\n0,4\n",
       group("sex"),
       " 1  4  3  2  1  1 \r\nx\r\n 1\r\n 4\r\n 2\r\n 3\r\n\x1A",
       {"group 1 = 0, 2 = 1, 3 = unknown"}},
      {"the first column kept",
       plants,
       [&] {
         ImportOptions o = keep;
         o.groupColumn = "group";
         return o;
       }(),
       " 2  5  3  1  2  2 \r\n\r\nweight\r\n 1 4.17\r\n 11 4.81\r\n 12 4.17\r\n 21 6.31\r\n 22 5.12\r\n\x1A",
       {"group 1 = ctrl, 2 = trt1, 3 = trt2"}},
      {"R's NA left out",
       "\"\",\"x\",\"y\"\n\"1\",1,NA\n\"2\",2,3\n\"3\",NA,4\n\"4\",5,6\n",
       drop,
       " 2  2  1  2 \r\nx\r\ny\r\n 2 3\r\n 5 6\r\n\x1A",
       {rowNames, "2 rows with a missing value left out (--drop-incomplete): rows 2, 4"}},
      {"SAS's and Stata's dot, an empty cell, a missing group",
       "g,x\n1,.\n2,\n,3\n1,4\n2,5\n1,6\n2,7\n1,8\n2,9\n",
       dropByGroup,
       " 1  6  2  3  3 \r\nx\r\n 4\r\n 6\r\n 8\r\n 5\r\n 7\r\n 9\r\n\x1A",
       {"3 rows with a missing value left out (--drop-incomplete): rows 2, 3, 4"}},
      {"more than five dropped rows are named as five",
       "x\nNA\nNA\nNA\nNA\nNA\nNA\n7\n",
       drop,
       " 1  1  1  1 \r\nx\r\n 7\r\n\x1A",
       {"6 rows with a missing value left out (--drop-incomplete): rows 2, 3, 4, 5, 6, ..."}},
      {"empty lines and lines of delimiters and blanks passed over, blanks and tabs around values dropped",
       "g,x,y\n1, 2 ,3\n\n,,\n , \t,\n2,\t4,5 \n1,6,7\n",
       group("g"),
       " 2  3  2  2  1 \r\nx\r\ny\r\n 2 3\r\n 6 7\r\n 4 5\r\n\x1A",
       {}},
      {"a spreadsheet's semicolons, decimal commas and a text column",
       "\xEF\xBB\xBFName;Score;Time\r\nAnn;1,5;2\r\nBob;-0,25;3,125\r\n",
       columns({"Time", "2"}),
       " 2  2  1  2 \r\nTime\r\nScore\r\n 2 1.5\r\n 3.125 -.25\r\n\x1A",
       {}},
      {"mtcars narrowed to three of its eleven columns",
       "\"\",\"mpg\",\"cyl\",\"disp\",\"hp\",\"drat\",\"wt\",\"qsec\",\"vs\",\"am\",\"gear\",\"carb\"\n"
       "\"Mazda RX4\",21,6,160,110,3.9,2.62,16.46,0,1,4,4\n"
       "\"Datsun 710\",22.8,4,108,93,3.85,2.32,18.61,1,1,4,1\n",
       columns({"mpg", "wt", "hp"}, "cyl"),
       " 3  2  2  1  1 \r\nmpg\r\nwt\r\nhp\r\n 22.8 2.32 93\r\n 21 2.62 110\r\n\x1A",
       {"group 1 = 4, 2 = 6"}},
      // A group column of numbers other than 1..k: its values numbered 1..k
      // in sorted order, never a data file with an empty group.
      {"cylinders 4, 6 and 8, the rows in no order",
       "cyl,x\n6,1\n4,2\n8,3\n6,4\n",
       group("cyl"),
       " 1  4  3  1  2  1 \r\nx\r\n 2\r\n 1\r\n 4\r\n 3\r\n\x1A",
       {"group 1 = 4, 2 = 6, 3 = 8"}},
      {"codes 0 and 1",
       "G,A\n1,2\n0,3\n",
       group("G"),
       " 1  2  2  1  1 \r\nA\r\n 3\r\n 2\r\n\x1A",
       {"group 1 = 0, 2 = 1"}},
      {"groups 1, 2 and 5",
       "G,A\n5,1\n1,2\n2,3\n",
       group("G"),
       " 1  3  3  1  1  1 \r\nA\r\n 2\r\n 3\r\n 1\r\n\x1A",
       {"group 1 = 1, 2 = 2, 3 = 5"}},
      {"numbers that are no whole numbers, sorted by value as written",
       "A,G\n1,1.5\n2,-3e9\n3,4E+33\n4,11\n",
       group("G"),
       " 1  4  4  1  1  1  1 \r\nA\r\n 2\r\n 1\r\n 4\r\n 3\r\n\x1A",
       {"group 1 = -3e9, 2 = 1.5, 3 = 11, 4 = 4E+33"}},
      {"1 to k as they stand need no mapping",
       "G,A\n2,1\n1,2\n2.0,3\n",
       group("G"),
       " 1  3  2  1  2 \r\nA\r\n 2\r\n 1\r\n 3\r\n\x1A",
       {}},
      {"the export's labels with a group left out",
       "G,A\nGroup 3,1\nGroup 1,2\n",
       group("G"),
       " 1  2  2  1  1 \r\nA\r\n 2\r\n 1\r\n\x1A",
       {"group 1 = Group 1, 2 = Group 3"}},
      // A name matches without regard to case when one column alone does.
      {"column names in another case",
       "CYL,Mpg,mpg2\n4,1,5\n6,2,6\n",
       columns({"mpg", "MPG2"}, "cyl"),
       " 2  2  2  1  1 \r\nMpg\r\nmpg2\r\n 1 5\r\n 2 6\r\n\x1A",
       {"group 1 = 4, 2 = 6"}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    TempDirectory dir;
    PosixDisk disk;
    dir.writeFile("DATA.csv", shape.csv);
    std::string message;
    std::vector<std::string> notes;
    ASSERT_EQ(importData(disk, "DATA.csv", "OUT.DAT", shape.options, message, notes), 0) << message;
    EXPECT_EQ(dir.readFile("OUT.DAT"), shape.dat);
    std::vector<std::string> want;
    for (const std::string& n : shape.notes) want.push_back("DATA.csv: " + n);
    EXPECT_EQ(notes, want);
  }
}

TEST(CsvShapes, EachRefusalOfTheOptionsNamesTheWayOut) {
  const std::string mtcars =
      "\"\",\"mpg\",\"cyl\",\"disp\",\"hp\",\"drat\",\"wt\",\"qsec\",\"vs\",\"am\",\"gear\",\"carb\"\n"
      "\"Mazda RX4\",21,6,160,110,3.9,2.62,16.46,0,1,4,4\n";
  struct Case {
    std::string csv;
    ImportOptions options;
    std::string message;
  };
  ImportOptions drop;
  drop.dropIncomplete = true;
  const Case cases[] = {
      {mtcars, {}, "DATA.csv: row 1, column 12: more than 10 variables; use --columns to choose at most 10"},
      {mtcars, columns({"mpg", "weight"}),
       "DATA.csv: --columns: no column is named \"weight\"; the columns are \"\", \"mpg\", \"cyl\", \"disp\", \"hp\", "
       "\"drat\", \"wt\", \"qsec\", \"vs\", \"am\", \"gear\", \"carb\""},
      {mtcars, columns({"13"}),
       "DATA.csv: --columns: no column is named \"13\"; the columns are \"\", \"mpg\", \"cyl\", "
       "\"disp\", \"hp\", \"drat\", \"wt\", \"qsec\", \"vs\", \"am\", \"gear\", \"carb\""},
      {mtcars, columns({"mpg", "cyl"}, "cyl"), "DATA.csv: --columns: \"cyl\" is the group column, which --group reads"},
      // Two columns that differ only in case: the name must be written as the file has it.
      {"Score,SCORE\n1,2\n", columns({"score"}),
       "DATA.csv: --columns: no column is named \"score\"; the columns are \"Score\", \"SCORE\""},
      {mtcars, columns({"1", "mpg"}),
       "DATA.csv: row 2, column 1: \"Mazda RX4\" is not a number; use --group to read labels as groups, or --columns "
       "to leave the column out"},
      {"name,x\nAnn,1\n",
       {},
       "DATA.csv: row 2, column 1: \"Ann\" is not a number; use --group to read labels as groups, or --columns to "
       "leave the column out"},
      {"x\nNA\n", drop, "DATA.csv: every row has a missing value"},
      // An ID column taken for the groups: every distinct cell is counted.
      {[] {
         std::string ids = "id,x\n";
         for (int r = 1; r <= 30; ++r) ids += "subject-" + std::string(1000, 'x') + std::to_string(r % 25) + ",1\n";
         return ids;
       }(),
       group("id"),
       "DATA.csv: row 1, column 1: the group column \"id\" holds 25 different labels, more than the 10 groups KOV "
       "holds"},
      {[] {
         std::string ids = "id,x\n";
         for (int r = 1; r <= 100001; ++r) ids += "s" + std::to_string(r) + ",1\n";
         return ids;
       }(),
       group("id"),
       "DATA.csv: row 1, column 1: the group column \"id\" holds more than 100000 different labels, more than the 10 "
       "groups KOV holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDirectory dir;
    PosixDisk disk;
    dir.writeFile("DATA.csv", c.csv);
    std::string message;
    std::vector<std::string> notes;
    EXPECT_EQ(importData(disk, "DATA.csv", "OUT.DAT", c.options, message, notes), 2);
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(dir.fileExists("OUT.DAT"));
  }
}

TEST(CsvShapes, GroupLabelsExportedReadBackToTheSameDataFile) {
  // Two groups and values with every digit.
  const std::string dat = " 2  3  2  2  1 \r\nPRE\r\nPOST\r\n 1.5 10000001\r\n -2 .25\r\n 3 7\r\n\x1A";
  TempDirectory dir;
  PosixDisk disk;
  dir.writeFile("IN.DAT", dat);
  std::string message;
  std::vector<std::string> notes;
  ASSERT_EQ(exportData(disk, "IN.DAT", "OUT.csv", {true}, message, notes), 0) << message;
  EXPECT_EQ(dir.readFile("OUT.csv"), "group,PRE,POST\r\nGroup 1,1.5,10000001\r\nGroup 1,-2,.25\r\nGroup 2,3,7\r\n");
  for (bool sorted : {false, true}) {
    ASSERT_EQ(importData(disk, "OUT.csv", "BACK.DAT", group("group", sorted), message, notes), 0) << message;
    EXPECT_EQ(dir.readFile("BACK.DAT"), dat);
  }
  ASSERT_EQ(exportData(disk, "IN.DAT", "PLAIN.csv", {}, message, notes), 0) << message;
  ASSERT_EQ(importData(disk, "PLAIN.csv", "BACK.DAT", group("group"), message, notes), 0) << message;
  EXPECT_EQ(dir.readFile("BACK.DAT"), dat);

  // A data file with an empty group (the editor can make one) comes back
  // without it: no data file with an empty group is written.
  dir.writeFile("GAP.DAT", " 2  3  3  2  0  1 \r\nPRE\r\nPOST\r\n 1.5 10000001\r\n -2 .25\r\n 3 7\r\n\x1A");
  for (bool labels : {true, false}) {
    SCOPED_TRACE(labels ? "labels" : "numbers");
    ASSERT_EQ(exportData(disk, "GAP.DAT", "GAP.csv", {labels}, message, notes), 0) << message;
    notes.clear();
    ASSERT_EQ(importData(disk, "GAP.csv", "BACK.DAT", group("group"), message, notes), 0) << message;
    EXPECT_EQ(dir.readFile("BACK.DAT"), dat);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0], labels ? "GAP.csv: group 1 = Group 1, 2 = Group 3" : "GAP.csv: group 1 = 1, 2 = 3");
  }
}

}  // namespace
}  // namespace kov::testing
