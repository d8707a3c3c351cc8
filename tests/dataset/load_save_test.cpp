// Loading and saving data files, called directly on a session of the
// scripted machine, with the failures of the disk the handler recovers from.
#include <gtest/gtest.h>

#include <cstdio>

#include "dataset/loader.h"
#include "dataset/saver.h"
#include "support/routine_session.h"

namespace kov::testing {
namespace {

using Outcome = RoutineSession::Outcome;

auto loadWithHeader = [](Session& s) { loadDataFile(s, LoadMode::withHeader); };
auto loadHeaderless = [](Session& s) { loadDataFile(s, LoadMode::headerless); };
auto save = [](Session& s) { saveDataFile(s); };

// The screen row (1..25) that holds `text`, 0 when none does.
int rowWith(const Console& con, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (con.rowText(r).find(text) != std::string::npos) return r;
  return 0;
}

// Three variables, two groups of ten, values with two decimals.
void fillTwoGroups(DataSet& d) {
  d.variableCount = 3;
  d.subjectCount = 20;
  d.groupCount = 2;
  d.groupSizes[1] = 10;
  d.groupSizes[2] = 10;
  d.variableNames[1] = "Height";
  d.variableNames[2] = "Weight";
  d.variableNames[3] = "Score B";
  for (int s = 1; s <= 20; ++s) {
    d.values[1][s] = 150.25f + s;
    d.values[2][s] = 60.5f - 0.75f * s;
    d.values[3][s] = -3.1f * s;
  }
}

std::string field(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%7.2f", static_cast<double>(v));
  return buf;
}

const std::string kSmallFile = " 2  3  1  3 \r\nX\r\nY\r\n   1.00   2.00\r\n   3.00   4.00\r\n   5.00   6.00\r\n\x1A";

TEST(LoadDataFile, ReadsAFileWithItsHeaderAndShowsItsScreens) {
  RoutineSession f;
  f.writeFile("A.DAT", kSmallFile);
  long before = f.machine().virtualTime();
  ASSERT_EQ(f.call("A.DAT\r", loadWithHeader), Outcome::returned);
  DataSet& d = f.data();
  EXPECT_EQ(d.variableCount, 2);
  EXPECT_EQ(d.subjectCount, 3);
  EXPECT_EQ(d.groupCount, 1);
  EXPECT_EQ(d.groupSizes[1], 3);
  EXPECT_EQ(d.variableNames[1], "X");
  EXPECT_EQ(d.variableNames[2], "Y");
  EXPECT_EQ(d.values[1][3], 5);
  EXPECT_EQ(d.values[2][3], 6);
  EXPECT_EQ(d.fileName, "A.DAT");

  const Console& con = f.session().console;
  // Exactly 80 characters: the line end after it leaves an empty row.
  EXPECT_EQ(con.rowText(2), "Use this option when your data file already has the header information included.");
  EXPECT_EQ(con.rowText(3), std::string(80, ' '));
  EXPECT_EQ(con.rowText(4).substr(0, 58), "Input data file name (press RETURN for directory). ? A.DAT");
  int reading = rowWith(con, "  READING  ");
  ASSERT_EQ(reading, 6);
  EXPECT_EQ(con.rowText(reading).substr(29, 11), "  READING  ");
  EXPECT_EQ(con.cell(reading, 30).fg, 0);  // C6 on C7
  EXPECT_EQ(con.cell(reading, 30).bg, 3);
  EXPECT_EQ(con.rowText(8).substr(0, 27), "FILE A.DAT READ INTO MEMORY");
  EXPECT_EQ(con.cell(8, 1).fg, 15);  // C5 on C6 again
  EXPECT_EQ(con.cell(8, 1).bg, 0);
  long paused = f.machine().virtualTime() - before;
  EXPECT_GE(paused, 2);
  EXPECT_LE(paused, 6);
}

TEST(LoadDataFile, QuitReturnAndAMissingFile) {
  // Q once became the remembered name, and a later save with Return wrote a
  // file named Q; it now leaves the name as it was, as a missing file does.
  RoutineSession f;
  f.writeFile("B.DAT", kSmallFile);
  f.data().fileName = "OLD.DAT";
  ASSERT_EQ(f.call("q\r", loadWithHeader), Outcome::returned);
  EXPECT_EQ(f.data().fileName, "OLD.DAT");
  EXPECT_EQ(f.data().variableCount, 0);

  ASSERT_EQ(f.call("\rNONE.DAT\rQ\r", loadWithHeader), Outcome::returned);
  EXPECT_EQ(f.data().fileName, "OLD.DAT");
  const std::string screen = f.screen();
  size_t directory = screen.find(" Directory of logged drive:\nB       .DAT\nInput data file name");
  size_t missing = screen.find("File not found. The files on your disk are:\nB       .DAT\nInput data file name");
  EXPECT_NE(directory, std::string::npos) << screen;
  EXPECT_NE(missing, std::string::npos) << screen;
  EXPECT_LT(directory, missing);
  EXPECT_EQ(f.data().variableCount, 0);
}

TEST(LoadDataFile, FilesThatEndTooEarlyOrDoNotFitGoBackToThePromptAndLeaveTheDataSet) {
  // A text file once loaded as an empty data set reported as read, and a
  // file short of names left its counts and the names it had: now neither
  // changes anything in memory.
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"only a code 26", "\x1A"},
      {"too few names", " 3  2  1  2 \r\nA\r\nB\r\n\x1A"},
      {"more than 10 variables", " 11  2  1 \r\n"},
      {"more than 10 groups", " 2  20  11 \r\n"},
      {"a negative count", " 2 -5  1 \r\n"},
      {"no variable", " 0  3  1  3 \r\n\r\n\r\n\r\n\x1A"},
      {"no subject", " 2  0  1  0 \r\nX\r\nY\r\n\x1A"},
      {"a text file", "Notes on the survey\r\nRead these first.\r\n"},
      {"a text file starting with a number", "3 little pigs\r\nand a wolf\r\n"},
      {"a binary file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    f.data().variableCount = 1;
    f.data().subjectCount = 1;
    f.data().groupCount = 1;
    f.data().groupSizes[1] = 1;
    f.data().variableNames[1] = "KEPT";
    f.data().values[1][1] = 42;
    f.data().fileName = "KEPT.DAT";
    const DataSet before = f.data();
    f.writeFile("BAD.DAT", c.bytes);
    ASSERT_EQ(f.call("BAD.DAT\rQ\r", loadWithHeader), Outcome::returned);
    const std::string screen = f.screen();
    EXPECT_NE(screen.find("File empty or does not match input parameters. Retry or exit program and\n"
                          "examine data file. The files on your disk are:\nBAD     .DAT\n"
                          "Input data file name (press RETURN for directory). ? Q"),
              std::string::npos)
        << screen;
    EXPECT_EQ(f.data().variableCount, before.variableCount);
    EXPECT_EQ(f.data().subjectCount, before.subjectCount);
    EXPECT_EQ(f.data().groupSizes, before.groupSizes);
    EXPECT_EQ(f.data().variableNames, before.variableNames);
    EXPECT_EQ(f.data().values, before.values);
    EXPECT_EQ(f.data().fileName, "KEPT.DAT");
    EXPECT_FALSE(f.shown("READ INTO MEMORY"));
  }
}

TEST(LoadDataFile, AFileOfMoreThan200SubjectsSaysTheLimitAndTheWay) {
  RoutineSession f;
  f.data().variableCount = 1;
  f.data().values[1][1] = 42;
  f.writeFile("BIG.DAT", " 2  201  1  201 \r\nX\r\nY\r\n" + std::string(201, '\n'));
  ASSERT_EQ(f.call("BIG.DAT\rQ\r", loadWithHeader), Outcome::returned);
  EXPECT_TRUE(
      f.shown("  READING\n"
              "Over 200 subjects, a data set's limit: kov --anova BIG.DAT reads it whole.\n"
              "Input data file name (press RETURN for directory). ? Q"))
      << f.transcript();
  EXPECT_FALSE(f.shown("does not match"));
  EXPECT_EQ(f.data().variableCount, 1);
  EXPECT_EQ(f.data().values[1][1], 42);
}

TEST(LoadDataFile, ValuesThatAreNotNumbersReadAsZeroAndOneMoreLineSaysSo) {
  struct Case {
    const char* what;
    std::string values;  // two variables, three subjects
    std::string line;    // after the completion message; empty: none
  };
  const Case cases[] = {
      {"numbers only", "1 2\r\n.5 -3E1\r\n&H1F +7\r\n", ""},
      {"NA", "1 2\r\nNA 4\r\n5 6\r\n", "1 value was not a number and read as 0: subject 2, variable 1."},
      {"dots and words", "1 .\r\n3 4\r\nabc NaN\r\n",
       "3 values were not numbers and read as 0, the first: subject 1, variable 2."},
      {"a blank before the line end, so the carriage return is a value", "1 \r\n2\r\n3 4\r\n5 6\r\n",
       "1 value was not a number and read as 0: subject 1, variable 2."},
      {"a number with text after it reads as the number", "12kg 2\r\n3 4\r\n5 6\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    f.writeFile("N.DAT", " 2  3  1  3 \r\nX\r\nY\r\n" + c.values + "\x1A");
    ASSERT_EQ(f.call("N.DAT\r", loadWithHeader), Outcome::returned);
    const std::string screen = f.screen();
    const size_t read = screen.find("FILE N.DAT READ INTO MEMORY\n");
    ASSERT_NE(read, std::string::npos) << screen;
    const std::string after = screen.substr(read + 28);
    EXPECT_EQ(after.substr(0, after.find('\n')), c.line);
  }
}

TEST(LoadDataFile, ANameInSmallLettersOpensTheFileTheDirectoryListsInCapitals) {
  RoutineSession f;
  f.writeFile("REGRESS.DAT", kSmallFile);
  ASSERT_EQ(f.call("regress.dat\r", loadWithHeader), Outcome::returned);
  EXPECT_TRUE(f.shown("FILE REGRESS.DAT READ INTO MEMORY"));
  EXPECT_EQ(f.data().fileName, "REGRESS.DAT") << "a later save writes the file it read";
  EXPECT_EQ(f.data().values[2][3], 6);
  EXPECT_EQ(f.files(), std::vector<std::string>{"REGRESS.DAT"});
}

TEST(LoadDataFile, HeaderlessReadsValuesIntoTheTypedCounts) {
  RoutineSession f;
  DataSet& d = f.data();
  d.variableCount = 2;
  d.subjectCount = 3;
  d.values[1][3] = 77;
  // No line end at the end: the last value is read whole; subject 3 keeps its values.
  f.writeFile("RAW.DAT", "1 2\r\n3 4 99\r\n5");
  ASSERT_EQ(f.call("RAW.DAT\r", loadHeaderless), Outcome::returned);
  EXPECT_EQ(d.values[1][1], 1);
  EXPECT_EQ(d.values[2][2], 4);
  EXPECT_EQ(d.values[1][3], 5);
  EXPECT_EQ(d.variableCount, 2);
  EXPECT_FALSE(f.shown("Use this option"));
  EXPECT_FALSE(f.shown("READING"));
  EXPECT_TRUE(f.shown("FILE RAW.DAT READ INTO MEMORY"));

  // An empty file in headerless mode: read past the end, the message, the prompt.
  f.writeFile("EMPTY.DAT", "");
  ASSERT_EQ(f.call("EMPTY.DAT\rq\r", loadHeaderless), Outcome::returned);
  EXPECT_TRUE(f.shown("File empty or does not match input parameters."));
}

TEST(LoadDataFile, ADriveNotReadyIsRetriedWhereItFailed) {
  RoutineSession f;
  f.writeFile("A.DAT", kSmallFile);
  f.disk().failAt(DiskOperation::openForReading, 1, ErrorCode::diskNotReady);
  f.disk().failAt(DiskOperation::readByte, 20, ErrorCode::diskNotReady, 2);
  ASSERT_EQ(f.call("A.DAT\r\r\r\r", loadWithHeader), Outcome::returned);
  EXPECT_EQ(f.disk().count(DiskOperation::openForReading), 2);
  const std::string t = f.transcript();
  EXPECT_NE(t.find("Disk not ready. Correct, and press return to continue. ?"), std::string::npos);
  EXPECT_EQ(f.data().variableNames[2], "Y");
  EXPECT_EQ(f.data().values[1][1], 1);
  EXPECT_EQ(f.data().values[2][3], 6);
  EXPECT_TRUE(f.shown("FILE A.DAT READ INTO MEMORY"));
  EXPECT_EQ(f.files(), std::vector<std::string>{"A.DAT"});  // nothing written
}

TEST(LoadDataFile, AMissingFileInADirectoryWithoutFilesAsksAgainAndKeepsTheDataSet) {
  // Once the empty listing raised 53 inside the handler, and the program
  // ended through the fatal report with the data set in memory.
  RoutineSession f;
  fillTwoGroups(f.data());
  const DataSet before = f.data();
  EXPECT_EQ(f.call("NONE.DAT\rq\r", loadWithHeader), Outcome::returned);
  EXPECT_TRUE(
      f.shown("Input data file name (press RETURN for directory). ? NONE.DAT\n"
              "File not found. The files on your disk are:\n"
              "Input data file name (press RETURN for directory). ? q"))
      << f.transcript();
  EXPECT_FALSE(f.shown("in line"));
  EXPECT_EQ(f.data().values, before.values);
  EXPECT_EQ(f.data().variableCount, before.variableCount);
  EXPECT_EQ(f.data().fileName, before.fileName);
}

TEST(LoadDataFile, TheDirectoryRequestOnAnEmptyDirectoryShowsAnEmptyListing) {
  // Once the empty listing raised 53 and the program was rerun.
  RoutineSession f;
  EXPECT_EQ(f.call("\r\rq\r", loadWithHeader), Outcome::returned);
  EXPECT_TRUE(
      f.shown("Input data file name (press RETURN for directory). ?\n"
              " Directory of logged drive:\n"
              "Input data file name (press RETURN for directory). ?\n"
              " Directory of logged drive:\n"
              "Input data file name (press RETURN for directory). ? q"))
      << f.transcript();
  EXPECT_FALSE(f.shown("in line"));
}

TEST(SaveDataFile, RoundTripWithTwoGroups) {
  RoutineSession f;
  fillTwoGroups(f.data());
  long before = f.machine().virtualTime();
  ASSERT_EQ(f.call("TWO.DAT\r", save), Outcome::returned);
  EXPECT_GE(f.machine().virtualTime() - before, 2);

  std::string expected = " 3  20  2  10  10 \r\nHeight\r\nWeight\r\nScore B\r\n";
  for (int s = 1; s <= 20; ++s)
    expected += field(f.data().values[1][s]) + field(f.data().values[2][s]) + field(f.data().values[3][s]) + "\r\n";
  expected += "\x1A";
  EXPECT_EQ(f.readFile("TWO.DAT"), expected);
  EXPECT_EQ(f.data().fileName, "TWO.DAT");
  const Console& con = f.session().console;
  int writing = rowWith(con, "  WRITING  ");
  ASSERT_GT(writing, 0);
  EXPECT_EQ(con.rowText(writing).substr(29, 11), "  WRITING  ");
  EXPECT_EQ(con.cell(writing, 30).bg, 3);
  EXPECT_TRUE(f.shown("Input name for data file (press RETURN for last file name): ? TWO.DAT"));
  EXPECT_TRUE(f.shown("FILE STORED AS TWO.DAT"));
  EXPECT_EQ(f.files(), std::vector<std::string>{"TWO.DAT"});

  RoutineSession g;
  g.writeFile("TWO.DAT", expected);
  ASSERT_EQ(g.call("TWO.DAT\r", loadWithHeader), Outcome::returned);
  const DataSet& a = f.data();
  const DataSet& b = g.data();
  EXPECT_EQ(b.variableCount, 3);
  EXPECT_EQ(b.subjectCount, 20);
  EXPECT_EQ(b.groupCount, 2);
  EXPECT_EQ(b.groupSizes[1], 10);
  EXPECT_EQ(b.groupSizes[2], 10);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(b.variableNames[v], a.variableNames[v]);
    for (int s = 1; s <= 20; ++s) EXPECT_NEAR(b.values[v][s], a.values[v][s], 0.005) << v << "," << s;
  }
}

TEST(SaveDataFile, AFullFieldWidensThePictureForThatFileAndReadsBack) {
  // With "####.##" 1234.5 fills its field: written as it stands it would
  // join the value before it ("1.001234.50") and shift the rest.
  RoutineSession f;
  DataSet& d = f.data();
  d.variableCount = 3;
  d.subjectCount = 2;
  d.groupCount = 1;
  d.variableNames = {"", "A", "B", "C"};
  float rows[2][3] = {{1, 1234.5f, 5}, {1234.5f, 2, 3}};
  for (int s = 0; s < 2; ++s)
    for (int v = 0; v < 3; ++v) d.values[v + 1][s + 1] = rows[s][v];
  ASSERT_EQ(f.call("BIG.DAT\r", save), Outcome::returned);
  EXPECT_EQ(f.readFile("BIG.DAT"),
            " 3  2  1  2 \r\nA\r\nB\r\nC\r\n    1.00 1234.50    5.00\r\n 1234.50    2.00    3.00\r\n\x1A");
  EXPECT_EQ(d.outputFormat, "####.##") << "the setting stays";
  EXPECT_TRUE(f.shown("FILE STORED AS BIG.DAT"));

  for (int s = 1; s <= 2; ++s)
    for (int v = 1; v <= 3; ++v) d.values[v][s] = -1;
  ASSERT_EQ(f.call("BIG.DAT\r", loadWithHeader), Outcome::returned);
  for (int s = 0; s < 2; ++s)
    for (int v = 0; v < 3; ++v) EXPECT_FLOAT_EQ(d.values[v + 1][s + 1], rows[s][v]) << v << "," << s;
}

TEST(SaveDataFile, EveryValueAndNameSurvivesSaveAndLoad) {
  struct Case {
    const char* what;
    std::string picture;
    std::vector<std::string> names;
    std::vector<std::vector<float>> rows;  // one per subject
    std::string valueLines;                // what the file holds after the names
  };
  const Case cases[] = {
      {"a full field, a negative of three digits, one beyond the field",
       "####.##",
       {"X", "Y", "Z"},
       {{1234.5f, -150, 20000}, {5, 6, 7}},
       "  1234.50  -150.00 20000.00\r\n     5.00     6.00     7.00\r\n"},
      {"small values keep the picture",
       "####.##",
       {"X", "Y"},
       {{1, -99.99f}, {999.99f, 0}},
       "   1.00 -99.99\r\n 999.99   0.00\r\n"},
      {"a picture without decimals, overflowing first on its line", "###", {"X", "Y"}, {{1000, 5}}, "1000   5\r\n"},
      {"a wide field first on its line needs no blank", "####.##", {"X"}, {{1e20f}}, "100000000000000000000.00\r\n"},
      {"names with a comma, a quote, blanks at either end",
       "####.##",
       {"POST, later", "  lead", "trail  ", "   ", "say \"hi\"", ""},
       {{1, 2, 3, 4, 5, 6}},
       "   1.00   2.00   3.00   4.00   5.00   6.00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    DataSet& d = f.data();
    d.outputFormat = c.picture;
    d.variableCount = static_cast<float>(c.names.size());
    d.subjectCount = static_cast<float>(c.rows.size());
    d.groupCount = 1;
    for (size_t v = 0; v < c.names.size(); ++v) d.variableNames[v + 1] = c.names[v];
    for (size_t s = 0; s < c.rows.size(); ++s)
      for (size_t v = 0; v < c.rows[s].size(); ++v) d.values[v + 1][s + 1] = c.rows[s][v];
    const DataSet saved = d;
    ASSERT_EQ(f.call("RT.DAT\r", save), Outcome::returned);
    std::string file = f.readFile("RT.DAT");
    EXPECT_NE(file.find("\r\n" + c.valueLines + "\x1A"), std::string::npos) << file;
    EXPECT_EQ(d.outputFormat, c.picture);

    for (int v = 1; v <= DataSet::kMaxVariables; ++v) {
      d.variableNames[v] = "?";
      for (int s = 1; s <= 3; ++s) d.values[v][s] = -1;
    }
    ASSERT_EQ(f.call("RT.DAT\r", loadWithHeader), Outcome::returned);
    EXPECT_FALSE(f.shown("File empty"));
    for (size_t v = 0; v < c.names.size(); ++v) EXPECT_EQ(d.variableNames[v + 1], c.names[v]) << file;
    for (size_t s = 0; s < c.rows.size(); ++s)
      for (size_t v = 0; v < c.rows[s].size(); ++v)
        EXPECT_FLOAT_EQ(d.values[v + 1][s + 1], c.rows[s][v]) << "variable " << v + 1 << ", subject " << s + 1;
    EXPECT_EQ(d.subjectCount, saved.subjectCount);
  }
}

// The first field of a line has nothing before it to join, and a separator
// at the end of a field keeps the next one apart: a file that reads back as
// the picture writes it keeps those bytes, and one that does not is widened
// only as far as it needs.
TEST(SaveDataFile, OnlyAFieldThatWouldJoinItsNeighbourWidensTheFile) {
  struct Case {
    const char* what;
    std::string picture;
    std::string delimiter;
    std::vector<std::vector<float>> rows;  // one per subject, two variables
    std::string valueLines;
  };
  const Case cases[] = {
      {"full fields only first on their lines",
       "####.##",
       " ",
       {{1234.5f, 1}, {-150, 2}, {9999.99f, -99.99f}},
       "1234.50   1.00\r\n-150.00   2.00\r\n9999.99 -99.99\r\n"},
      {"a blank after each field",
       "####.## ",
       " ",
       {{1, 1234.5f}, {-150, 2}},
       "   1.00 1234.50 \r\n-150.00    2.00 \r\n"},
      {"the delimiter after each field", "####.##,", ",", {{1, 1234.5f}}, "   1.00,1234.50,\r\n"},
      {"an overflow first on its line: one position more", "####.##", " ", {{12345.6f, 1}}, "12345.60    1.00\r\n"},
      {"the widest value a field of 24 positions holds, first",
       "####.##",
       " ",
       {{1e21f, 0}},
       "1000000000000000000000.00" + std::string(21, ' ') + "0.00\r\n"},
      {"scientific fields that begin with their sign's blank",
       "##.##^^^^",
       " ",
       {{1.5f, 2.5f}, {-1.5f, 0}},
       " 1.50E+00 2.50E+00\r\n-1.50E+00 0.00E+00\r\n"},
      {"a negative scientific value after another: a blank before each field",
       "##.##^^^^",
       " ",
       {{1.5f, -2.5f}},
       "  1.50E+00 -2.50E+00\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    DataSet& d = f.data();
    d.outputFormat = c.picture;
    d.delimiter = c.delimiter;
    d.variableCount = 2;
    d.subjectCount = static_cast<float>(c.rows.size());
    d.groupCount = 1;
    d.variableNames[1] = "X";
    d.variableNames[2] = "Y";
    for (size_t s = 0; s < c.rows.size(); ++s)
      for (size_t v = 0; v < 2; ++v) d.values[v + 1][s + 1] = c.rows[s][v];
    ASSERT_EQ(f.call("W.DAT\r", save), Outcome::returned);
    const std::string file = f.readFile("W.DAT");
    EXPECT_NE(file.find("\r\nY\r\n" + c.valueLines + "\x1A"), std::string::npos) << file;

    for (int v = 1; v <= 2; ++v)
      for (int s = 1; s <= 3; ++s) d.values[v][s] = -1;
    ASSERT_EQ(f.call("W.DAT\r", loadWithHeader), Outcome::returned);
    for (size_t s = 0; s < c.rows.size(); ++s)
      for (size_t v = 0; v < 2; ++v)
        EXPECT_FLOAT_EQ(d.values[v + 1][s + 1], c.rows[s][v]) << "variable " << v + 1 << ", subject " << s + 1;
  }
}

TEST(SaveDataFile, WhatCannotReadBackIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::string picture;
    std::string name;
    float value;
    std::string message;
  };
  const Case cases[] = {
      {"a value beyond the widest field", "####.##", "X", 1e22f,
       "NOT SAVED: variable 1 , subject 2 , holds 1E+22\n"
       "No picture of up to 24 positions writes it so that it reads back from the file.\n"
       "Change the value or the format (data editor, choice 6 or 8), then save again.\n"
       "Press Return to continue?"},
      {"a picture whose fields never begin with a blank", "$$###.##", "X", 2,
       "NOT SAVED: variable 1 , subject 1 , holds 1\n"},
      {"a sign after the field, which the reader would drop", "###.##-", "X", -2,
       "NOT SAVED: variable 1 , subject 2 , holds-2\n"},
      {"a name with a quote and a comma", "####.##", "a, \"b\"", 2,
       "NOT SAVED: the name of variable 1 holds a double quote\n"
       "together with a comma or a blank at its start or end, and would not read back\n"
       "from the file. Change the name (data editor, choice 5) and save again.\n"
       "Press Return to continue?"},
  };
  const std::string old = " 1  1  1  1 \r\nOLD\r\n   9.00\r\n\x1A";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    DataSet& d = f.data();
    d.outputFormat = c.picture;
    d.variableCount = 1;
    d.subjectCount = 2;
    d.groupCount = 1;
    d.variableNames[1] = c.name;
    d.values[1][1] = 1;
    d.values[1][2] = c.value;
    f.writeFile("OLD.DAT", old);
    // The name, Return to write over it, Return after the message.
    ASSERT_EQ(f.call("OLD.DAT\r\r\r", save), Outcome::returned);
    EXPECT_TRUE(f.shown(c.message)) << f.transcript();
    EXPECT_FALSE(f.shown("FILE STORED AS"));
    EXPECT_FALSE(f.shown("WRITING"));
    EXPECT_EQ(f.readFile("OLD.DAT"), old) << "the old file stays whole";
    EXPECT_EQ(f.files().size(), 1u) << "no temporary left behind";
  }
}

TEST(SaveDataFile, HeaderForms) {
  struct Case {
    const char* what;
    float variables, subjects, groups, size1;
    std::string expected;
  };
  const Case cases[] = {
      {"no groups", 0, 3, 0, 9, " 0  3  0 \r\n\r\n\r\n\r\n\x1A"},        // no variables: empty value lines
      {"one group edited", 0, 2, 1, 9, " 0  2  1  2 \r\n\r\n\r\n\x1A"},  // the size follows the subjects
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    f.data().variableCount = c.variables;
    f.data().subjectCount = c.subjects;
    f.data().groupCount = c.groups;
    f.data().groupSizes[1] = c.size1;
    ASSERT_EQ(f.call("H.DAT\r", save), Outcome::returned);
    EXPECT_EQ(f.readFile("H.DAT"), c.expected);
  }
}

TEST(SaveDataFile, AnExistingFileIsWrittenOverOnlyAfterReturn) {
  RoutineSession f;
  fillTwoGroups(f.data());
  f.writeFile("A.DAT", "old contents");
  f.data().fileName = "A.DAT";
  // "x" goes back to the name prompt, where "Q" leaves without writing.
  ASSERT_EQ(f.call("\rx\rQ\r", save), Outcome::returned);
  EXPECT_EQ(f.readFile("A.DAT"), "old contents");
  const std::string question =
      "File already exists. If you want to write over it press return. To choose\n"
      "another file name press any key and return. ? ";
  EXPECT_NE(f.screen().find(question + "x\n\nInput name for data file"), std::string::npos) << f.screen();

  // Return alone writes over it under the last name.
  ASSERT_EQ(f.call("\r\r", save), Outcome::returned);
  EXPECT_EQ(f.readFile("A.DAT").substr(0, 20), " 3  20  2  10  10 \r\n");
  EXPECT_TRUE(f.shown("FILE STORED AS A.DAT"));

  // Another name becomes the file name.
  ASSERT_EQ(f.call("B.DAT\r", save), Outcome::returned);
  EXPECT_EQ(f.data().fileName, "B.DAT");
  EXPECT_EQ(f.readFile("B.DAT"), f.readFile("A.DAT"));
}

TEST(SaveDataFile, NoFileWithoutAName) {
  RoutineSession f;
  fillTwoGroups(f.data());
  ASSERT_EQ(f.call("\rQ\r", save), Outcome::returned);
  EXPECT_TRUE(f.shown("There is no last file name: type a name for the data file."));
  EXPECT_TRUE(f.files().empty());
  EXPECT_EQ(f.data().fileName, "");
}

TEST(SaveDataFile, AFullDiskLeavesTheOldFileWholeAndAsksForANameAgain) {
  RoutineSession f;
  fillTwoGroups(f.data());
  const std::string old = " 1  1  1  1 \r\nOld\r\n   1.00\r\n\x1A";
  f.writeFile("A.DAT", old);
  f.disk().fillAfter(100);
  // The name, Return to write over it, Return after the message, then Q.
  ASSERT_EQ(f.call("A.DAT\r\r\rQ\r", save), Outcome::returned);
  EXPECT_EQ(f.readFile("A.DAT"), old);
  EXPECT_EQ(f.files(), std::vector<std::string>{"A.DAT"});  // no temporary left behind
  const std::string screen = f.screen();
  EXPECT_NE(screen.find("Disk full. Insert another disk or change drive designation (a: or b:).\n"
                        "Press return to continue when ready to continue. ?\n"
                        "\n"
                        "Input name for data file (press RETURN for last file name): ? Q"),
            std::string::npos)
      << screen;
  EXPECT_FALSE(f.shown("FILE STORED AS"));

  // With room again the same save goes through.
  f.disk().clearFull();
  ASSERT_EQ(f.call("\r\r", save), Outcome::returned);
  EXPECT_EQ(f.readFile("A.DAT").substr(0, 20), " 3  20  2  10  10 \r\n");
}

TEST(SaveDataFile, WriteProtectAndNotReadyContinueAtTheExistenceCheck) {
  struct Case {
    const char* what;
    DiskOperation operation;
    ErrorCode code;
    std::string message;
    bool asksToWriteOver;  // the attempt had begun writing the file
  };
  const Case cases[] = {
      {"write-protected when creating", DiskOperation::openForWriting, ErrorCode::diskWriteProtect,
       "Disk write protected. Correct, and press return to continue ?", false},
      {"not ready when creating", DiskOperation::openForWriting, ErrorCode::diskNotReady,
       "Disk not ready. Correct, and press return to continue. ?", false},
      {"not ready while writing", DiskOperation::write, ErrorCode::diskNotReady,
       "Disk not ready. Correct, and press return to continue. ?", true},
      {"write-protected at the close", DiskOperation::commit, ErrorCode::diskWriteProtect,
       "Disk write protected. Correct, and press return to continue ?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutineSession f;
    fillTwoGroups(f.data());
    f.disk().failAt(c.operation, 1, c.code);
    std::string keys = "NEW.DAT\r\r" + std::string(c.asksToWriteOver ? "\r" : "");
    ASSERT_EQ(f.call(keys, save), Outcome::returned);
    EXPECT_TRUE(f.shown(c.message));
    EXPECT_EQ(f.shown("File already exists."), c.asksToWriteOver);
    // The probe ran again; after a begun attempt the name counts as taken
    // without asking the disk.
    EXPECT_EQ(f.disk().count(DiskOperation::renameFile), c.asksToWriteOver ? 1 : 2);
    EXPECT_EQ(f.readFile("NEW.DAT").substr(0, 20), " 3  20  2  10  10 \r\n");
    EXPECT_EQ(f.files(), std::vector<std::string>{"NEW.DAT"});
  }
}

TEST(SaveDataFile, QAtADiskThatStaysProtectedGoesBackToTheFileNamePrompt) {
  // A read-only mount: every creating fails. Return tries again and is asked
  // again; Q goes back to the file-name prompt, where another name is written.
  struct Case {
    ErrorCode code;
    std::string question;
    std::string leave;
  };
  const Case cases[] = {
      {ErrorCode::diskWriteProtect, "Disk write protected. Correct, and press return to continue ?", "Q"},
      {ErrorCode::diskNotReady, "Disk not ready. Correct, and press return to continue. ?", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    RoutineSession f;
    fillTwoGroups(f.data());
    f.disk().failAt(DiskOperation::openForWriting, 1, c.code, 2);
    ASSERT_EQ(f.call("RO.DAT\r\r" + c.leave + "\rOTHER.DAT\r", save), Outcome::returned);
    EXPECT_TRUE(f.shown(c.question + "\n" + c.question + " " + c.leave +
                        "\n\n"
                        "Input name for data file (press RETURN for last file name): ? OTHER.DAT"))
        << f.transcript();
    EXPECT_EQ(f.disk().count(DiskOperation::openForWriting), 3);
    EXPECT_EQ(f.files(), std::vector<std::string>{"OTHER.DAT"});
    EXPECT_EQ(f.readFile("OTHER.DAT").substr(0, 20), " 3  20  2  10  10 \r\n");
  }
  // Q at the prompt then leaves the save with nothing written.
  RoutineSession f;
  fillTwoGroups(f.data());
  f.disk().failAt(DiskOperation::openForWriting, 1, ErrorCode::diskWriteProtect, 100);
  ASSERT_EQ(f.call("RO.DAT\rQ\rQ\r", save), Outcome::returned);
  EXPECT_TRUE(f.files().empty());
  EXPECT_FALSE(f.shown("FILE STORED AS"));
}

TEST(SaveDataFile, OtherFailuresAreUntrappedAndLeaveTheDataSetAndTheOldFile) {
  RoutineSession f;
  fillTwoGroups(f.data());
  f.writeFile("A.DAT", "old");
  f.disk().failAt(DiskOperation::write, 3, ErrorCode::deviceIoError);
  EXPECT_EQ(f.call("A.DAT\r\r\r", save), Outcome::rerunProgram);
  EXPECT_TRUE(
      f.shown("An untrapped error has occured in line 1431 . The error number was 57\n"
              "Press return to rerun program. ?"));
  EXPECT_EQ(f.readFile("A.DAT"), "old");
  EXPECT_EQ(f.files(), std::vector<std::string>{"A.DAT"});
  EXPECT_EQ(f.data().variableCount, 3);
  EXPECT_EQ(f.data().variableNames[3], "Score B");
}

TEST(SaveDataFile, ARefusedNameIsSilentAtTheProbeAndUntrappedWhenCreating) {
  RoutineSession f;
  fillTwoGroups(f.data());
  f.writeFile("A.DAT", "old");
  // A file used as a directory: the system refuses the name (64).
  EXPECT_EQ(f.call("A.DAT/x\r\r", save), Outcome::rerunProgram);
  EXPECT_FALSE(f.shown("File already exists."));
  EXPECT_TRUE(f.shown("An untrapped error has occured in line 1420 . The error number was 64\n"));
  EXPECT_EQ(f.data().fileName, "A.DAT/x");
}

}  // namespace
}  // namespace kov::testing
