// Whole-program journeys through the data menu: a data set typed in, edited,
// listed, saved and loaded back, with the files checked byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "support/routine_session.h"

namespace kov::testing {
namespace {

// From the main menu: data menu entry `entry`.
std::string dataEntry(char entry) { return std::string("1\r") + entry + "\r"; }
// Return alone at the data menu, then choice 8 at the main menu.
const std::string kLeave = "\r8\r";

// The snapshot that holds `text`, the last such one; empty when none.
std::string lastScreenWith(const RoutineSession& run, const std::string& text) {
  const auto& screens = run.screens();
  for (auto it = screens.rbegin(); it != screens.rend(); ++it)
    if (it->find(text) != std::string::npos) return *it;
  return {};
}

// Counts, sizes, names and values agree (values to two decimals).
void expectSameDataSet(const DataSet& got, const DataSet& want) {
  ASSERT_EQ(got.variableCount, want.variableCount);
  ASSERT_EQ(got.subjectCount, want.subjectCount);
  ASSERT_EQ(got.groupCount, want.groupCount);
  for (int g = 1; g <= groupsIn(want); ++g) EXPECT_EQ(got.groupSizes[g], want.groupSizes[g]) << "group " << g;
  for (int v = 1; v <= variablesIn(want); ++v) {
    EXPECT_EQ(got.variableNames[v], want.variableNames[v]) << "variable " << v;
    for (int s = 1; s <= subjectsIn(want); ++s)
      EXPECT_NEAR(got.values[v][s], want.values[v][s], 0.005) << "variable " << v << " subject " << s;
  }
}

// Loads `bytes` as FILE.DAT in a fresh program through data menu entry 1.
void loadInFreshProgram(RoutineSession& run, const std::string& name, const std::string& bytes) {
  run.writeFile(name, bytes);
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + name + "\r" + kLeave), RoutineSession::Outcome::programEnd);
  EXPECT_FALSE(run.shown("untrapped"));
}

TEST(DataRoundTrip, TypedInThroughEntryTwoSavedAndLoadedBackUnchanged) {
  // Two variables, five subjects in groups of 2 and 3; "2" at the one-key
  // choice types the values; the save at the end of entry takes TYPED.DAT.
  const float pre[] = {1.25f, -3.5f, 12.75f, 0, 99.99f};
  const float post[] = {2, 4.5f, -0.01f, 7.1f, 100};
  std::string keys = dataEntry('2') + "2\rPRE\rPOST\r5\r2\r2\r3\r" + "2";
  for (int s = 0; s < 5; ++s) {
    std::ostringstream a, b;
    a << pre[s];
    b << post[s];
    keys += a.str() + "\r" + b.str() + "\r";
  }
  RoutineSession typed;
  ASSERT_EQ(typed.runFromMenu(keys + "TYPED.DAT\r" + kLeave), RoutineSession::Outcome::programEnd);
  EXPECT_TRUE(typed.shown("LAST DATA ELEMENT ENTERED"));
  const DataSet& entered = typed.session().data;
  EXPECT_EQ(entered.fileName, "TYPED.DAT");
  EXPECT_EQ(entered.groupSizes[1], 2);
  EXPECT_EQ(entered.groupSizes[2], 3);
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(entered.values[1][s], pre[s - 1]);
    EXPECT_EQ(entered.values[2][s], post[s - 1]);
  }
  EXPECT_EQ(typed.readFile("TYPED.DAT"),
            " 2  5  2  2  3 \r\nPRE\r\nPOST\r\n"
            "   1.25   2.00\r\n  -3.50   4.50\r\n  12.75  -0.01\r\n"
            "   0.00   7.10\r\n  99.99 100.00\r\n\x1a");

  RoutineSession loaded;
  loadInFreshProgram(loaded, "TYPED.DAT", typed.readFile("TYPED.DAT"));
  expectSameDataSet(loaded.session().data, entered);
  EXPECT_EQ(loaded.session().data.fileName, "TYPED.DAT");
}

// Two variables in groups of 2 and 3, written as the saver writes them.
const std::string kSmallFile =
    " 2  5  2  2  3 \r\nPRE\r\nPOST\r\n"
    "   1.20  11.10\r\n   3.40  22.20\r\n   5.60  33.30\r\n   7.80  44.40\r\n   9.10  55.50\r\n\x1a";

TEST(DataRoundTrip, EditorChangesShowInTheListingAndTheSavedFile) {
  RoutineSession run;
  run.writeFile("SMALL.DAT", kSmallFile);
  // Load; editor: name 2 becomes SCORE, 2.1.1 becomes 42.5, the format ##.#;
  // list (N at the printer question); save as EDITED.DAT.
  const std::string edits =
      "5\r\rSCORE\r"
      "6\r2.1.1\r42.5\r\r"
      "8\r##.#\r"
      "\r";
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + "SMALL.DAT\r" + "4\r" + edits + "3\r\r" + "5\rEDITED.DAT\r" + kLeave),
            RoutineSession::Outcome::programEnd);
  EXPECT_FALSE(run.shown("untrapped"));
  EXPECT_TRUE(run.shown("The current value for group 2 , subject 1 , and variable 1 equals  5.6 ."));
  const DataSet& d = run.session().data;
  EXPECT_EQ(d.variableNames[2], "SCORE");
  EXPECT_EQ(d.values[1][3], 42.5f);
  EXPECT_EQ(d.outputFormat, "##.#");

  const std::vector<std::string> valueLines = {" 1.211.1", " 3.422.2", "42.533.3", " 7.844.4", " 9.155.5"};
  const std::string listed = lastScreenWith(run, "Do you want to print the output?");
  std::string rows = "Gp Ss   PRE     SCORE\n" + std::string(79, '-') + "\n";
  const char* numbers[] = {" 1  1 ", " 1  2 ", " 2  1 ", " 2  2 ", " 2  3 "};
  for (int s = 0; s < 5; ++s) rows += numbers[s] + valueLines[s] + "\n";
  rows += std::string(79, '-') + "\n\nDo you want to print the output? Y/N? :N";
  EXPECT_NE(listed.find(rows), std::string::npos) << listed;

  // The listing shows the picture as it is; the file widens it by one
  // position, since "42.5" fills "##.#" and would join the value before it
  // when read back.
  const std::vector<std::string> fileLines = {"  1.2 11.1", "  3.4 22.2", " 42.5 33.3", "  7.8 44.4", "  9.1 55.5"};
  std::string file = " 2  5  2  2  3 \r\nPRE\r\nSCORE\r\n";
  for (const auto& line : fileLines) file += line + "\r\n";
  EXPECT_EQ(run.readFile("EDITED.DAT"), file + "\x1a");
  EXPECT_EQ(run.readFile("SMALL.DAT"), kSmallFile) << "the loaded file is left alone";
}

TEST(DataRoundTrip, ThreeVariablesInTwoGroupsOfTenSavedThroughEntryFive) {
  // Typed in through entry 2, the save there declined with Q, then saved
  // through entry 5.
  std::vector<std::vector<float>> values(3);
  std::string keys = dataEntry('2') + "3\rALPHA\rBETA\rGAMMA\r20\r2\r10\r10\r" + "2";
  for (int s = 1; s <= 20; ++s)
    for (int v = 0; v < 3; ++v) {
      float x = std::round((s * 7.31f - v * 13.5f + (v == 2 ? -40 : 0)) * 1000) / 1000;  // three decimals
      values[v].push_back(x);
      std::ostringstream t;
      t << x;
      keys += t.str() + "\r";
    }
  RoutineSession typed;
  ASSERT_EQ(typed.runFromMenu(keys + "Q\r" + "5\rTHREE.DAT\r" + kLeave), RoutineSession::Outcome::programEnd);
  const std::string bytes = typed.readFile("THREE.DAT");
  std::string expected = " 3  20  2  10  10 \r\nALPHA\r\nBETA\r\nGAMMA\r\n";
  for (int s = 0; s < 20; ++s) {
    for (int v = 0; v < 3; ++v) {
      char field[32];
      std::snprintf(field, sizeof field, "%7.2f", values[v][s]);
      expected += field;
    }
    expected += "\r\n";
  }
  EXPECT_EQ(bytes, expected + "\x1a");

  RoutineSession loaded;
  loadInFreshProgram(loaded, "THREE.DAT", bytes);
  expectSameDataSet(loaded.session().data, typed.session().data);
}

TEST(DataRoundTrip, SavingOverAnExistingFileAsksFirst) {
  // A loose file that the saver writes back in its own form.
  const std::string loose = "2 3\r\nX\r\nY\r\n1 2\r\n3 4\r\n5 6\r\n";
  const std::string saved = " 2  3  1  3 \r\nX\r\nY\r\n   1.00   2.00\r\n   3.00   4.00\r\n   5.00   6.00\r\n\x1a";
  RoutineSession run;
  run.writeFile("A.DAT", loose);
  run.writeFile("C.DAT", "keep");
  // Return alone takes A.DAT, Return at the question writes over it; then
  // C.DAT, "x" at the question, and the new name D.DAT is written at once.
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + "A.DAT\r" + "5\r\r\r" + "5\rC.DAT\rx\rD.DAT\r" + kLeave),
            RoutineSession::Outcome::programEnd);
  EXPECT_EQ(run.readFile("A.DAT"), saved);
  EXPECT_EQ(run.readFile("C.DAT"), "keep");
  EXPECT_EQ(run.readFile("D.DAT"), saved);
  EXPECT_EQ(run.session().data.fileName, "D.DAT");
  const std::string question =
      "File already exists. If you want to write over it press return. To choose\n"
      "another file name press any key and return. ?";
  // Snapshot rows lose their trailing blanks.
  const std::string namePrompt = "Input name for data file (press RETURN for last file name): ?";
  EXPECT_TRUE(run.shown(namePrompt + "\n" + question + "\n"));
  EXPECT_TRUE(run.shown(namePrompt + " C.DAT\n" + question + " x\n\n" + namePrompt + " D.DAT\n"));
  EXPECT_FALSE(run.shown(" D.DAT\nFile already exists"));
}

TEST(DataRoundTrip, LoadingAMissingOrEmptyFileShowsTheDirectoryAndAsksAgain) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"NOPE.DAT", "File not found. The files on your disk are:\n"},
      {"EMPTY.DAT",
       "File empty or does not match input parameters. Retry or exit program and\n"
       "examine data file. The files on your disk are:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineSession run;
    run.writeFile("EMPTY.DAT", "");
    run.writeFile("OTHER.DAT", kSmallFile);
    ASSERT_EQ(run.runFromMenu(dataEntry('1') + c.name + "\rQ\r" + kLeave), RoutineSession::Outcome::programEnd);
    const std::string screen = lastScreenWith(run, c.message);
    ASSERT_FALSE(screen.empty());
    const size_t at = screen.find(c.message);
    const size_t listing = screen.find("EMPTY   .DAT", at);
    const size_t prompt = screen.find("Input data file name (press RETURN for directory). ? Q", at);
    EXPECT_NE(listing, std::string::npos) << screen;
    EXPECT_NE(screen.find("OTHER   .DAT", at), std::string::npos) << screen;
    EXPECT_LT(listing, prompt) << screen;
    EXPECT_FALSE(run.shown("READ INTO MEMORY"));
    EXPECT_FALSE(run.shown("untrapped"));
    EXPECT_EQ(run.session().data.fileName, "") << "Q keeps the name remembered, none yet";
  }
}

const std::string kPrePost =
    " 2  4  1  4 \r\nPRE\r\nPOST\r\n   1.00   3.00\r\n   2.00   5.00\r\n   4.00   4.00\r\n   8.00   9.00\r\n\x1a";

TEST(DataRoundTrip, AGeneratedDifferencesVariableIsListedSavedAndLoadedBack) {
  RoutineSession run;
  run.writeFile("PP.DAT", kPrePost);
  // Load; the dependent t-test with X PRE and Y POST (no printer copy,
  // compared with 0); then list and save as PP3.DAT.
  const std::string tTest = "4\r2\r\rPRE\rPOST\r\r\r\r\r";
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + "PP.DAT\r\r" + tTest + dataEntry('3') + "\r5\rPP3.DAT\r" + kLeave),
            RoutineSession::Outcome::programEnd);
  EXPECT_FALSE(run.shown("untrapped"));
  EXPECT_TRUE(
      run.shown("Gp Ss   PRE     POST     POS-PRE\n" + std::string(79, '-') + "\n" + " 1  1    1.00   3.00   2.00\n"));
  const std::string saved =
      " 3  4  1  4 \r\nPRE\r\nPOST\r\nPOS-PRE\r\n"
      "   1.00   3.00   2.00\r\n   2.00   5.00   3.00\r\n   4.00   4.00   0.00\r\n   8.00   9.00   1.00\r\n\x1a";
  EXPECT_EQ(run.readFile("PP3.DAT"), saved);

  RoutineSession loaded;
  loadInFreshProgram(loaded, "PP3.DAT", saved);
  expectSameDataSet(loaded.session().data, run.session().data);
}

TEST(DataRoundTrip, ValuesBeyondThePictureAndANameWithACommaSurviveSaveAndLoad) {
  // Typed in through entry 2: "POST, later" between quotes (a comma is only
  // taken so), 1234.5, -150 and 20000 with the default picture "####.##".
  RoutineSession typed;
  const std::string keys = dataEntry('2') + "3\rPRE\r\"POST, later\"\rGAIN\r2\r1\r" + "2" + "1234.5\r-150\r20000\r" +
                           "5\r6\r7\r" + "BIG.DAT\r" + kLeave;
  ASSERT_EQ(typed.runFromMenu(keys), RoutineSession::Outcome::programEnd);
  const DataSet& entered = typed.session().data;
  ASSERT_EQ(entered.variableNames[2], "POST, later");
  EXPECT_EQ(typed.readFile("BIG.DAT"),
            " 3  2  1  2 \r\nPRE\r\n\"POST, later\"\r\nGAIN\r\n"
            "  1234.50  -150.00 20000.00\r\n     5.00     6.00     7.00\r\n\x1a");
  EXPECT_EQ(entered.outputFormat, "####.##");

  RoutineSession loaded;
  loadInFreshProgram(loaded, "BIG.DAT", typed.readFile("BIG.DAT"));
  expectSameDataSet(loaded.session().data, entered);
  EXPECT_EQ(loaded.session().data.values[1][1], 1234.5f);
  EXPECT_EQ(loaded.session().data.values[2][1], -150);
  EXPECT_EQ(loaded.session().data.values[3][1], 20000);
  EXPECT_EQ(loaded.session().data.values[1][2], 5);
}

TEST(DataRoundTrip, TheListingTheSaveAndTheReportRoundEachValueOnce) {
  // Values whose 7-digit form once rounded again in the picture: 10000002
  // showed as 10000000.000, 100.00049 as 100.001, 1.8994999 as 1.900.
  RoutineSession run;
  run.writeFile("F.DAT", " 2  2  1  2 \r\nX\r\nY\r\n10000002 100.00049\r\n10000004 1.8994999\r\n\x1a");
  // Load; the format ########.### (option 8); list (N at the printer
  // question); save as G.DAT; then the correlation program (loaded: Y, no
  // printer copy, no Mult-R, Return).
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + "F.DAT\r" + "4\r8\r########.###\r\r" + "3\r\r" + "5\rG.DAT\r" + "\r" +
                            "2\r\r\r\r\r" + "8\r"),
            RoutineSession::Outcome::programEnd);
  EXPECT_FALSE(run.shown("untrapped"));
  EXPECT_TRUE(run.shown(" 1  1 10000002.000     100.000\n 1  2 10000004.000       1.899\n")) << run.transcript();
  EXPECT_EQ(run.readFile("G.DAT"),
            " 2  2  1  2 \r\nX\r\nY\r\n10000002.000     100.000\r\n10000004.000       1.899\r\n\x1a");
  // Mean 10000003 (a float holds it), S.D. 1.
  EXPECT_TRUE(run.shown(" 1  X           10000003.000       1.000\n")) << run.transcript();
}

TEST(DataRoundTrip, AFormatThatIsNoPictureFailsInTheListingAndTheRerunRestoresTheDefault) {
  RoutineSession run;
  run.writeFile("PP.DAT", kPrePost);
  // Load; the editor's option 8 takes "abc"; the listing fails at its first
  // value; Return reruns (any key for the title); the save then writes the
  // file with the default picture.
  ASSERT_EQ(run.runFromMenu(dataEntry('1') + "PP.DAT\r" + "4\r8\rabc\r\r" + "3\r" + "\r\r" + dataEntry('5') +
                            "OUT.DAT\r" + kLeave),
            RoutineSession::Outcome::programEnd);
  EXPECT_TRUE(run.shown(" 1  1 An untrapped error has occured in line"));
  EXPECT_TRUE(run.shown(". The error number was 5"));
  EXPECT_EQ(run.session().data.outputFormat, "####.##");
  EXPECT_EQ(run.readFile("OUT.DAT"), kPrePost) << "the data set came through the rerun whole";
}

}  // namespace
}  // namespace kov::testing
