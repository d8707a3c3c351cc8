// Raw data entry driven by keys: the header, the names, the group sizes and
// the values typed subject by subject.
#include "dataset/raw_entry.h"

#include <gtest/gtest.h>

#include "support/routine_session.h"

namespace kov::testing {
namespace {

// Keys that answer the header: variables, names, subjects, groups, sizes.
std::string header(int variables, const std::string& names, int subjects, int groups, const std::string& sizes) {
  return std::to_string(variables) + "\r" + names + std::to_string(subjects) + "\r" + std::to_string(groups) + "\r" +
         sizes;
}

TEST(RawEntry, ThreeGroupsOfTwoTwoAndOneAreTypedAsSubjectsOneToFive) {
  std::string keys = header(2, "PRE\rPOST\r", 5, 3, "2\r2\r1\r") + "2";
  for (int i = 1; i <= 10; ++i) keys += std::to_string(i) + ".5\r";
  RoutineSession run;
  run.call(keys + "T.DAT\r", enterRawData);
  const DataSet& d = run.data();

  EXPECT_EQ(d.variableCount, 2);
  EXPECT_EQ(d.variableNames[1], "PRE");
  EXPECT_EQ(d.variableNames[2], "POST");
  EXPECT_EQ(d.subjectCount, 5);
  EXPECT_EQ(d.groupCount, 3);
  EXPECT_EQ(d.groupSizes[1], 2);
  EXPECT_EQ(d.groupSizes[2], 2);
  EXPECT_EQ(d.groupSizes[3], 1);
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(d.values[1][s], 2 * s - 1 + 0.5f);
    EXPECT_EQ(d.values[2][s], 2 * s + 0.5f);
  }
  EXPECT_EQ(d.values[1][6], 0);
  for (const char* label : {"Group  1  Subject  1", "Group  1  Subject  2", "Group  2  Subject  1",
                            "Group  2  Subject  2", "Group  3  Subject  1"})
    EXPECT_TRUE(run.shown(label)) << label;
  EXPECT_FALSE(run.shown("Group  3  Subject  2"));
  EXPECT_TRUE(run.shown("Number of subjects in group  3 ="));
  EXPECT_TRUE(run.shown("Variable  2  =\n? "));
  EXPECT_TRUE(run.shown("LAST DATA ELEMENT ENTERED"));
}

TEST(RawEntry, IntroductionAndNamesStandWhereTheyBelong) {
  std::string names;
  for (int v = 1; v <= 10; ++v) names += "N" + std::to_string(v) + "\r";
  RoutineSession run;
  run.call(header(10, names, 1, 1, "") + "Q", enterRawData);
  EXPECT_TRUE(
      run.shown("RAW DATA INPUT ROUTINE\n\nTo use Mult-R, input your dependent variable as the last "
                "variable. For the\ndependent means t-test enter differences as a separate variable.\n\n"
                "NUMBER OF VARIABLES = ? 10\n\nName of variable  1  is  ? N1\n"));
  // Two-digit numbers: the answer still begins at column 28.
  EXPECT_TRUE(run.shown("\nName of variable  10  is ? N10\n"));
  EXPECT_TRUE(
      run.shown("Do you want to:\n  1.  read in an existing headerless data file, or\n"
                "  2.  enter manually the remainder of the data file.\nChoose either 1 or 2\n"));
  EXPECT_EQ(run.data().groupSizes[1], 1) << "one group takes all subjects";
  EXPECT_FALSE(run.shown("Number of subjects in group"));
}

TEST(RawEntry, UpperCaseQAtAValueLeavesLowerCaseStoresZero) {
  RoutineSession run;
  run.data().values[2][2] = 99;  // left from an earlier data set
  EXPECT_EQ(run.call(header(2, "A\rB\r", 2, 1, "") + "x" + "7\rq\r8\rQ\r", enterRawData),
            RoutineSession::Outcome::returned);
  const DataSet& d = run.data();
  EXPECT_EQ(d.values[1][1], 7);
  EXPECT_EQ(d.values[2][1], 0) << "\"q\" is a value";
  EXPECT_EQ(d.values[1][2], 8);
  EXPECT_EQ(d.values[2][2], 99) << "\"Q\" leaves before storing";
  EXPECT_FALSE(run.shown("LAST DATA ELEMENT ENTERED"));
}

TEST(RawEntry, QuittingKeepsTheHeaderTypedSoFar) {
  struct Case {
    std::string keys;
    float variables;
  };
  for (const Case& c : {Case{"q\r", 0}, Case{"Q\r", 0}, Case{header(1, "X\r", 3, 1, "") + "q", 1}}) {
    SCOPED_TRACE(c.keys);
    RoutineSession run;
    EXPECT_EQ(run.call(c.keys, enterRawData), RoutineSession::Outcome::returned);
    EXPECT_EQ(run.data().variableCount, c.variables);
    EXPECT_FALSE(run.shown("Input data matrix"));
  }
}

TEST(RawEntry, ChoiceOneReadsAHeaderlessFileAndOffersNoSave) {
  RoutineSession run;
  run.writeFile("T.RAW", "   1.00   2.00\r\n   3.00   4.00\r\n\x1a");
  run.call(header(2, "A\rB\r", 2, 1, "") + "1" + "T.RAW\r", enterRawData);
  EXPECT_FALSE(run.shown("Input data matrix via keyboard."));
  EXPECT_FALSE(run.shown("LAST DATA ELEMENT ENTERED"));
}

TEST(RawEntry, GroupCountZeroAsksNoSizesAndNoValues) {
  RoutineSession run;
  run.call(header(2, "A\rB\r", 4, 0, "") + "2" + "T.DAT\r", enterRawData);
  EXPECT_EQ(run.data().groupCount, 0);
  EXPECT_FALSE(run.shown("Number of subjects in group"));
  EXPECT_FALSE(run.shown("Variable  1  ="));
  EXPECT_TRUE(run.shown("LAST DATA ELEMENT ENTERED"));
}

TEST(RawEntry, CountQuestionsTakeNumbersOnly) {
  RoutineSession run;
  run.call(
      "1\rA\rQ\r3\rq\r\r"
      "Q",
      enterRawData);
  EXPECT_EQ(run.data().subjectCount, 3);
  EXPECT_EQ(run.data().groupCount, 0) << "Return alone gives 0";
  EXPECT_TRUE(run.shown("Total number of subjects = ? Q\n?Redo from start\nTotal number of subjects = ? 3"));
  EXPECT_TRUE(run.shown("Number of groups = ? q\n?Redo from start\nNumber of groups = ?"));
}

// Sizes that add up to more or fewer than the subjects would lose a typed
// subject or save one never typed: all of them are asked again.
TEST(RawEntry, GroupSizesThatDoNotAddUpToTheSubjectsAreAskedAgain) {
  struct Case {
    std::string refused;  // the sizes first typed
    std::string shown;
  };
  const Case cases[] = {
      {"5\r4\r", "The group sizes add up to 9, not to the 8 subjects; please give them again.\n"},
      {"3\r3\r", "The group sizes add up to 6, not to the 8 subjects; please give them again.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    RoutineSession run;
    std::string keys = header(1, "A\r", 8, 2, c.refused + "5\r3\r") + "2";
    for (int s = 1; s <= 8; ++s) keys += std::to_string(s) + "\r";
    run.call(keys + "T.DAT\r", enterRawData);
    const DataSet& d = run.data();
    EXPECT_TRUE(run.shown(c.shown + "Number of subjects in group  1 =")) << run.transcript();
    EXPECT_EQ(d.groupSizes[1], 5);
    EXPECT_EQ(d.groupSizes[2], 3);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(d.values[1][s], s) << s;
    EXPECT_TRUE(run.shown("Group  2  Subject  3"));
    EXPECT_FALSE(run.shown("Group  2  Subject  4"));
    const std::string file = run.readFile("T.DAT");
    EXPECT_NE(file.find(" 1  8  2  5  3 \r\nA\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("   8.00\r\n\x1A"), std::string::npos) << "the eighth subject is saved: " << file;
  }
}

TEST(RawEntry, CountsBeyondTheTableAreRefusedAndAskedAgain) {
  RoutineSession run;
  run.call("11\r-1\r1\rA\r201\r200\r11\r2\r150\r51\r50\rQ", enterRawData);
  const DataSet& d = run.data();
  EXPECT_EQ(d.variableCount, 1);
  EXPECT_EQ(d.subjectCount, 200);
  EXPECT_EQ(d.groupCount, 2);
  EXPECT_EQ(d.groupSizes[1], 150);
  EXPECT_EQ(d.groupSizes[2], 50);
  EXPECT_TRUE(run.shown("The number of variables must be 0 to 10; please answer again.\nNUMBER OF VARIABLES = ?"));
  EXPECT_TRUE(run.shown("The number of subjects must be 0 to 200; please answer again."));
  EXPECT_TRUE(run.shown("The number of groups must be 0 to 10; please answer again."));
  EXPECT_TRUE(
      run.shown("The groups can hold at most 200 subjects in all; please answer again.\n"
                "Number of subjects in group  2 ="));
}

}  // namespace
}  // namespace kov::testing
