// The analysis-of-variance front end driven by keys: from main-menu choice 6
// through a design and back to the main menu, the designs on the shipped
// samples, what it says when a file or a design will not do, the printer
// copy and the pauses, and kov --anova alone.
#include "anova/anova_front_end.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "anova_reference.h"
#include "support/routine_session.h"
#include "support/snapshot.h"

namespace kov::testing {
namespace {

// A data file with its header, as the save writes one: the counts and sizes
// in the general number form, a name per line, values in "####.##".
std::string dataFile(const std::vector<std::string>& names, const std::vector<int>& sizes,
                     const std::vector<std::vector<double>>& subjects) {
  std::string out =
      " " + std::to_string(names.size()) + "  " + std::to_string(subjects.size()) + "  " + std::to_string(sizes.size());
  for (int size : sizes) out += "  " + std::to_string(size);
  out += " \r\n";
  for (const auto& name : names) out += name + "\r\n";
  for (const auto& subject : subjects) {
    for (double y : subject) {
      char field[32];
      std::snprintf(field, sizeof field, "%7.2f", y);
      out += field;
    }
    out += "\r\n";
  }
  return out + "\x1a";
}

const std::string kHandOff = "bmd.ctl\r\nDATA.DAT\r\n\x1a";
const std::string kDesignMenu = "This program offers the following designs:";
const std::string kMainMenu = "Type the number of your choice";

// The width of the table's source column.
constexpr size_t kSourceColumn = 23;

// The tokens of the screen row that begins with `source`, after the source.
std::vector<std::string> rowTokens(const std::string& screen, const std::string& source) {
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(source + " ", 0) != 0 || line.size() < kSourceColumn) continue;
    if (line.substr(0, kSourceColumn).find_last_not_of(' ') + 1 != source.size()) continue;
    std::istringstream tokens(line.substr(kSourceColumn));
    std::vector<std::string> out;
    for (std::string t; tokens >> t;) out.push_back(t);
    return out;
  }
  return {};
}

// The printed number agrees with `value` to its last printed digit.
void expectPrinted(const std::string& text, double value) {
  SCOPED_TRACE(text);
  const size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  EXPECT_NEAR(std::stod(text), value, 0.5 * std::pow(10.0, -decimals) + 1e-12);
}

// F and P of a row on the screen against the reference's.
void expectTest(const std::string& screen, const std::string& source, double f, double df1, double df2) {
  SCOPED_TRACE(source);
  const std::vector<std::string> t = rowTokens(screen, source);
  ASSERT_EQ(t.size(), 5u) << screen;  // SS, DF, MS, F, P
  expectPrinted(t[3], f);
  char p[16];
  const double tail = reference::upperTailF(f, df1, df2);
  std::snprintf(p, sizeof p, "%.4f", tail);
  EXPECT_EQ(t[4], tail < 0.0001 ? "<.0001" : p);
}

reference::GroupedSubjects layoutOf(const DataSet& d, const std::vector<int>& sizes, const std::vector<int>& vars) {
  reference::GroupedSubjects layout;
  int s = 1;
  for (int size : sizes) {
    layout.emplace_back();
    for (int i = 0; i < size; ++i, ++s) {
      std::vector<double> values;
      for (int v : vars) values.push_back(d.values[v][s]);
      layout.back().push_back(values);
    }
  }
  return layout;
}

TEST(AnovaFrontEndRoad, ChoiceSixADesignAndBackToTheMainMenuWithTheDataSet) {
  RoutineSession run;
  run.useColours();
  // Three groups of 3, 3 and 4: F 1.298684, P 0.331368 in the textbook's table.
  const std::string file = dataFile({"SCORE"}, {3, 3, 4}, {{4}, {2}, {9}, {3}, {2}, {1}, {4}, {2}, {1}, {5}});
  run.writeFile("THREE.DAT", file);
  // Load; choice 6 and Return; design 1 on SCORE; Return at the pause
  // before the page beside the table and at its own pause; N to the
  // printer; Return to the design menu; Return alone to leave; then list
  // the data set.
  ASSERT_EQ(run.runFromMenu("1\r1\rTHREE.DAT\r\r6\r\r1\rSCORE\r\r\r\r\r\r1\r3\r\r\r8\r"),
            RoutineSession::Outcome::programEnd);
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_EQ(run.readFile("FE_INPUT.TXT"), "bmd.ctl\r\nTHREE.DAT\r\n\x1a");
  EXPECT_EQ(run.readFile("THREE.DAT"), file);
  EXPECT_TRUE(run.shown("Data file THREE.DAT: 1 variable, 10 subjects, 3 groups"));
  EXPECT_TRUE(
      run.shown("ONE-WAY ANALYSIS OF VARIANCE OF SCORE: 3 GROUPS, N = 10\n\n"
                "CELL STATISTICS (S.D. WITH DIVISOR N - 1)\n"
                "GROUP          N                  MEAN           S.D.\n"
                "-----------------------------------------------------\n"
                "    1          3                  5.00       3.605551\n"
                "    2          3                  2.00              1\n"
                "    3          4                  3.00       1.825742\n"));
  EXPECT_TRUE(run.shown("SOURCE                 SUM OF SQUARES      DF   MEAN SQUARE            F      P\n" +
                        std::string(79, '-') + "\n" +
                        "BETWEEN GROUPS                   14.1       2          7.05     1.298684 0.3314\n"
                        "WITHIN GROUPS                      38       7      5.428571\n"
                        "TOTAL                            52.1       9\n" +
                        std::string(79, '-') +
                        "\n\nETA SQUARED (BETWEEN GROUPS / TOTAL) = 0.2706334\n"
                        "\nNo effect is significant at the .05 level.\n"
                        "Press Return to continue ?"));
  // The page beside the table starts a screen of its own, under the header.
  EXPECT_TRUE(run.shown(std::string(80, '-') + "\n" + std::string(30, ' ') + "ANALYSIS OF VARIANCE\n" +
                        std::string(80, '-') +
                        "\n\nONE-WAY ANALYSIS OF VARIANCE OF SCORE: 3 GROUPS, N = 10\n"
                        "EFFECT SIZE, EQUAL VARIANCES AND WHICH GROUPS DIFFER\n"));
  EXPECT_TRUE(run.shown("No pair of groups differs at the .05 level.\n\nDo you want to print the output? Y/N? :N"));
  EXPECT_TRUE(run.shown("To return to the design menu, PRESS RETURN."));

  // Back at the main menu: no monitor question and no title screen again,
  // the colour monitor's colours (yellow on blue in the logo band), and the
  // data set as loaded (the listing after the front end shows it).
  int monitorQuestions = 0;
  bool frontEndSeen = false, menuAfterFrontEnd = false;
  for (const std::string& screen : run.screens()) {
    monitorQuestions += screen.find("Do you have a color monitor?") != std::string::npos;
    frontEndSeen = frontEndSeen || screen.find("ANALYSIS OF VARIANCE") != std::string::npos;
    if (!frontEndSeen) continue;
    EXPECT_EQ(screen.find("graphics"), std::string::npos) << "no title screen after the front end";
    if (screen.find(kMainMenu) != std::string::npos) {
      menuAfterFrontEnd = true;
      // The first colour row follows the 25 text rows.
      EXPECT_EQ(colourRow(screen, 1).substr(0, 2), "E1");
    }
  }
  EXPECT_EQ(monitorQuestions, 1);
  EXPECT_TRUE(menuAfterFrontEnd);
  EXPECT_TRUE(run.shown(" 3  4    5.00\n"));
  const DataSet& d = run.session().data;
  EXPECT_EQ(d.fileName, "THREE.DAT");
  EXPECT_EQ(d.variableCount, 1);
  EXPECT_EQ(d.subjectCount, 10);
  EXPECT_EQ(d.groupCount, 3);
  EXPECT_EQ(d.groupSizes[3], 4);
  EXPECT_FLOAT_EQ(d.values[1][3], 9);
  EXPECT_FALSE(run.session().monochrome);
  EXPECT_EQ(run.session().colours[2], kColourMonitor[2]);
}

TEST(AnovaFrontEndRoad, ItsFirstScreenSaysWhenTheDataSetHasChangesItsFileLacks) {
  const std::string note = "Changes in memory are not in this file: save them first (data menu choice 5).";
  const std::string load = "1\r1\rTHREE.DAT\r", edit = "4\r6\r1.1.1\r9\r\r\r";
  struct Case {
    const char* name;
    std::string keys;  // at the main menu, up to choice 6 and the hand-off's Return
    bool noted;
  };
  const Case cases[] = {
      {"loaded", load + "\r6\r\r", false},
      {"loaded and edited", load + edit + "\r6\r\r", true},
      {"a setting changed", load + "4\r7\r8\r\r\r6\r\r", false},
      {"edited and saved over its file", load + edit + "5\r\r\r\r6\r\r", false},
      {"edited and loaded again", load + edit + "1\rTHREE.DAT\r\r6\r\r", false},
      // Counts, the name, sizes; 2 (one key) to type the values; Q at the
      // save's name; the hand-off asks for the file's name.
      {"entered and not saved",
       "1\r2\r1\rX\r4\r2\r2\r2\r2"
       "1\r2\r3\r4\rQ\r\r6\r\rTHREE.DAT\r",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineSession run;
    run.writeFile("THREE.DAT", dataFile({"SCORE"}, {2, 2}, {{4}, {2}, {9}, {3}}));
    // The design menu, then Return alone back at the main menu, and the end.
    ASSERT_EQ(run.runFromMenu(c.keys + "\r8\r"), RoutineSession::Outcome::programEnd) << run.transcript();
    ASSERT_TRUE(run.shown(kDesignMenu)) << run.transcript();
    EXPECT_EQ(run.shown(note), c.noted);
  }
}

TEST(AnovaFrontEndRoad, TheDesignsOnTheirSamples) {
  RoutineSession run;
  run.writeFile("PREPOST.DAT", sampleFile("PREPOST.DAT"));
  run.writeFile("MEMORY.DAT", sampleFile("MEMORY.DAT"));
  // PREPOST.DAT: repeated measures on PRE and POST, picked by name (Return
  // at the pause before the page beside the table).
  ASSERT_EQ(run.runFromMenu("1\r1\rPREPOST.DAT\r\r6\r\r2\rn\r2\rPRE\rPOST\r\r\r\r\r8\r"),
            RoutineSession::Outcome::programEnd);
  const DataSet prepost = run.session().data;
  std::string screen;
  for (const std::string& shown : run.screens()) screen += shown;
  const reference::GroupedSubjects rm = layoutOf(prepost, {20}, {1, 2});
  const reference::SplitPlotSums r = reference::splitPlotSums(rm);
  expectTest(screen, "TRIALS", static_cast<double>((r.trials / 1) / (r.error / 19)), 1, 19);
  EXPECT_TRUE(run.shown("GREENHOUSE-GEISSER EPSILON = 1\n"));

  // MEMORY.DAT: groups by all four trials (Return at the table's pause,
  // before the page beside it and at the page's two pauses).
  RoutineSession memory;
  memory.writeFile("MEMORY.DAT", sampleFile("MEMORY.DAT"));
  ASSERT_EQ(memory.runFromMenu("1\r1\rMEMORY.DAT\r\r6\r\r3\r\r\r\r\r\r\r\r\r8\r"), RoutineSession::Outcome::programEnd);
  const DataSet& d = memory.session().data;
  ASSERT_EQ(d.groupCount, 2);
  const reference::GroupedSubjects sp = layoutOf(d, {6, 6}, {1, 2, 3, 4});
  const reference::SplitPlotSums s = reference::splitPlotSums(sp);
  screen.clear();
  for (const std::string& shown : memory.screens()) screen += shown;
  expectTest(screen, "GROUPS", static_cast<double>((s.groups / 1) / (s.subjects / 10)), 1, 10);
  expectTest(screen, "TRIALS", static_cast<double>((s.trials / 3) / (s.error / 30)), 3, 30);
  expectTest(screen, "GROUPS X TRIALS", static_cast<double>((s.interaction / 3) / (s.error / 30)), 3, 30);
  EXPECT_TRUE(memory.shown("GREENHOUSE-GEISSER EPSILON = "));
  EXPECT_TRUE(memory.shown("Significant at the .05 level: GROUPS, TRIALS and GROUPS X TRIALS."));
  // Which trials differ, over both groups' subjects: R's pairwise.t.test
  // (paired, Holm) gives t = -13.95108 on 11 df, P 2.4E-08, adjusted 1.5E-07.
  EXPECT_TRUE(memory.shown("WHICH TRIALS DIFFER: PAIRED T TESTS OVER ALL SUBJECTS, HOLM-ADJUSTED P\n"));
  EXPECT_TRUE(memory.shown("TRIAL2 - TRIAL4                    -4.25   -13.95108    11   <.0001   <.0001\n"));
  const double epsilon = reference::epsilon(sp);
  char line[80];
  std::snprintf(line, sizeof line, "GREENHOUSE-GEISSER EPSILON = %.7g", epsilon);
  const std::string expected = line;
  EXPECT_TRUE(memory.shown(expected + "\n")) << expected;
  // The corrected degrees of freedom are epsilon times the table's.
  char corrected[120];
  const double correctedP =
      reference::upperTailF(static_cast<double>((s.trials / 3) / (s.error / 30)), 3 * epsilon, 30 * epsilon);
  char p[16];
  std::snprintf(p, sizeof p, "%.4f", correctedP);
  std::snprintf(corrected, sizeof corrected, "%-23sCORRECTED DF %.7g AND %.7g, P %s", "TRIALS", 3 * epsilon,
                30 * epsilon, correctedP < 0.0001 ? "< .0001" : (std::string("= ") + p).c_str());
  EXPECT_TRUE(memory.shown(corrected)) << corrected;
}

struct FrontEnd {
  RoutineSession run;
  RoutineSession::Outcome go(const std::string& keys) {
    // As under the start-up loop: an error nothing handled on its way up
    // goes to the handler.
    return run.call(keys, [](Session& s) { s.recovery.runAtTop([&] { runAnovaFrontEnd(s, "FE_INPUT.TXT"); }); });
  }
};

TEST(AnovaFrontEndFailures, EachGetsItsMessageAndTheDesignMenuAgain) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<int> sizes;
    std::vector<std::vector<double>> subjects;
    std::string keys;  // after the design menu; then Return (to the menu) and Return (leave)
    std::string says;
  };
  const std::vector<std::vector<double>> four = {{1, 2}, {2, 4}, {3, 3}, {5, 6}};
  const Case cases[] = {
      {"one group, one-way",
       {"X", "Y"},
       {4},
       four,
       "1\r",
       "This design needs at least two groups; the data set has 1."},
      {"one group, split plot",
       {"X", "Y"},
       {4},
       four,
       "3\r",
       "This design needs at least two groups; the data set has 1."},
      {"a group of no subjects", {"X", "Y"}, {0, 4}, four, "1\r", "Group 1 has no subjects."},
      {"sizes that do not add up",
       {"X", "Y"},
       {2, 3},
       four,
       "3\r",
       "The group sizes add up to 5, but the data set has 4 subjects."},
      {"one variable, repeated",
       {"X"},
       {2, 2},
       {{1}, {2}, {3}, {4}},
       "2\r\r",
       "This design needs at least two variables as its trials."},
      {"one variable, split plot",
       {"X"},
       {2, 2},
       {{1}, {2}, {3}, {4}},
       "3\r\r",
       "This design needs at least two variables as its trials."},
      {"one trial asked for",
       {"X", "Y"},
       {2, 2},
       four,
       "2\rn\r1\r",
       "This design needs at least two variables as its trials."},
      {"more trials than variables",
       {"A", "B", "C", "D"},
       {3},
       {{1, 2, 3, 4}, {2, 2, 4, 4}, {3, 5, 1, 2}},
       "2\rn\r5\r",
       "There are 4 variables: at most 4 can be the trials."},
      {"more trials than variables, split plot",
       {"A", "B"},
       {2, 2},
       four,
       "3\rn\r3\r",
       "There are 2 variables: at most 2 can be the trials."},
      {"no variance in any cell",
       {"X", "Y"},
       {2, 2},
       {{1, 2}, {1, 3}, {4, 5}, {4, 2}},
       "1\rX\r",
       "The WITHIN GROUPS mean square is 0: F is undefined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    const std::string file = dataFile(c.names, c.sizes, c.subjects);
    fe.run.writeFile("FE_INPUT.TXT", kHandOff);
    fe.run.writeFile("DATA.DAT", file);
    ASSERT_EQ(fe.go(c.keys + "\r\r"), RoutineSession::Outcome::returned);
    EXPECT_TRUE(fe.run.shown(c.says + "\n\nTo return to the design menu, PRESS RETURN."));
    // After the message, the design menu again.
    EXPECT_NE(fe.run.lastScreen().find(kDesignMenu), std::string::npos);
    EXPECT_FALSE(fe.run.shown("untrapped"));
    // Nothing on disk is touched.
    EXPECT_EQ(fe.run.files(), (std::vector<std::string>{"DATA.DAT", "FE_INPUT.TXT"}));
    EXPECT_EQ(fe.run.readFile("DATA.DAT"), file);
    EXPECT_EQ(fe.run.readFile("FE_INPUT.TXT"), kHandOff);
  }
}

TEST(AnovaFrontEnd, EveryDesignWithAnErrorDegreeOfFreedomAndNoVariableTwice) {
  // Seven trials on five subjects: F on 6 and 24 degrees of freedom. TRIAL1
  // asked for twice is refused there and then, and the trial asked again.
  const std::vector<std::vector<double>> subjects = {{12, 15, 19, 24, 26, 31, 35},
                                                     {10, 14, 16, 21, 25, 27, 33},
                                                     {14, 15, 20, 23, 29, 30, 38},
                                                     {11, 13, 18, 22, 24, 29, 34},
                                                     {13, 17, 18, 25, 27, 32, 36}};
  std::vector<std::string> names;
  for (int t = 1; t <= 7; ++t) names.push_back("TRIAL" + std::to_string(t));
  FrontEnd fe;
  fe.run.writeFile("FE_INPUT.TXT", kHandOff);
  fe.run.writeFile("DATA.DAT", dataFile(names, {5}, subjects));
  // Return at the table's pause, before the page beside it, at the page's
  // two pauses, N to the printer, back to the design menu and out.
  ASSERT_EQ(fe.go("2\rn\r7\rTRIAL1\rTRIAL1\rTRIAL2\rTRIAL3\rTRIAL4\rTRIAL5\rTRIAL6\rTRIAL7\r\r\r\r\r\r\r\r"),
            RoutineSession::Outcome::returned);
  // The page says that Mauchly's test does not exist here, and which
  // correction to read instead.
  EXPECT_TRUE(
      fe.run.shown("SPHERICITY\nMauchly's test is not defined with fewer subjects (5) than trials (7): the\n"
                   "trials' covariance matrix is singular.\n"));
  EXPECT_TRUE(fe.run.shown("Without Mauchly's test, read the Greenhouse-Geisser correction"));
  EXPECT_TRUE(
      fe.run.shown("Type the name of the variable to use as trial 2: ? TRIAL1\n"
                   "TRIAL1 is trial 1 already; choose another variable.\n\n"
                   "Type the name of the variable to use as trial 2: ? TRIAL2"));
  EXPECT_TRUE(fe.run.shown("REPEATED MEASURES ANALYSIS OF VARIANCE: 7 TRIALS, 5 SUBJECTS"));
  std::string screen;
  for (const std::string& shown : fe.run.screens()) screen += shown;
  const reference::SplitPlotSums r = reference::splitPlotSums({subjects});
  expectTest(screen, "TRIALS", static_cast<double>((r.trials / 6) / (r.error / 24)), 6, 24);
  char epsilon[64];
  std::snprintf(epsilon, sizeof epsilon, "GREENHOUSE-GEISSER EPSILON = %.7g\n", reference::epsilon({subjects}));
  EXPECT_TRUE(fe.run.shown(epsilon)) << epsilon;
}

TEST(AnovaFrontEndFailures, FilesThatDoNotLoadAskForAnotherName) {
  const std::string good = dataFile({"X", "Y"}, {2, 2}, {{1, 2}, {2, 4}, {3, 3}, {5, 6}});
  struct Case {
    const char* name;
    const char* handOff;   // nullptr: no hand-off file
    const char* dataFile;  // what DATA.DAT holds; nullptr: no such file
    std::string says;
  };
  const Case cases[] = {
      {"no hand-off file", nullptr, nullptr, "There is no file FE_INPUT.TXT.\nEnter name of data file? "},
      {"no name in it", "bmd.ctl\r\n\r\n\x1a", nullptr, "\n\nEnter name of data file? "},
      {"a missing data file", "bmd.ctl\r\nDATA.DAT\r\n\x1a", nullptr,
       "File DATA.DAT not found.\nEnter name of data file? "},
      {"an empty data file", "bmd.ctl\r\nDATA.DAT\r\n\x1a", "", "File DATA.DAT is empty.\nEnter name of data file? "},
      {"fewer values than promised", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 2  4  2  2  2 \r\nX\r\nY\r\n   1.00   2.00\r\n",
       "File DATA.DAT holds 2 of the 8 values its header promises.\nEnter name of data file? "},
      {"a subject short of its values", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 2  2  1 \r\nX\r\nY\r\n 1 2\r\n 3\r\n",
       "File DATA.DAT holds 3 of the 4 values its header promises.\nEnter name of data file? "},
      {"eleven groups", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 1  22  11  2  2  2  2  2  2  2  2  2  2  2 \r\nX\r\n",
       "File DATA.DAT has 11 groups; the front end takes at most 10.\nEnter name of data file? "},
      {"a negative count", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 1 -4  1 \r\nX\r\n",
       "File DATA.DAT: its header gives a negative count (-4).\nEnter name of data file? "},
      {"a negative group size", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 1  4  2  6 -2 \r\nX\r\n",
       "File DATA.DAT: its header gives a negative count (-2).\nEnter name of data file? "},
      {"eleven variables", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 11  4  1 \r\n",
       "File DATA.DAT has 11 variables; the front end takes at most 10.\nEnter name of data file? "},
      {"names missing", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 3  4  1 \r\nX\r\n",
       "File DATA.DAT ends before its 3 variable names.\nEnter name of data file? "},
      {"a value beyond any range", "bmd.ctl\r\nDATA.DAT\r\n\x1a", " 1  2  1 \r\nX\r\n 1\r\n 1E999\r\n",
       "File DATA.DAT, subject 2, variable 1: the value 1E999 is out of range.\nEnter name of data file? "},
      {"a CSV cell that is no number", "bmd.ctl\r\nDATA.CSV\r\n\x1a", nullptr,
       "File DATA.CSV, row 3, column 2: \"n/a\" is not a number; --drop-incomplete leaves\nout the rows "
       "with a value that is missing or not a number.\nEnter name of data file? "},
      {"a hand-off file naming a hand-off file", "bmd.ctl\r\nFE_INPUT.TXT\r\n\x1a", nullptr,
       "File FE_INPUT.TXT is a hand-off file, not the data file it names.\nEnter name of data file? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    if (c.handOff) fe.run.writeFile("FE_INPUT.TXT", c.handOff);
    if (c.dataFile) fe.run.writeFile("DATA.DAT", c.dataFile);
    fe.run.writeFile("DATA.CSV", "X,Y\r\n1,2\r\n3,n/a\r\n");
    fe.run.writeFile("GOOD.DAT", good);
    // The message, the question; a good name then reaches the design menu.
    ASSERT_EQ(fe.go("GOOD.DAT\r\r"), RoutineSession::Outcome::returned);
    EXPECT_TRUE(fe.run.shown(c.says + "GOOD.DAT")) << fe.run.transcript();
    EXPECT_TRUE(fe.run.shown("Data file GOOD.DAT: 2 variables, 4 subjects, 2 groups"));
  }
  FrontEnd q;
  EXPECT_EQ(q.go("q\r"), RoutineSession::Outcome::returned) << "Q leaves the question";
  EXPECT_FALSE(q.run.shown(kDesignMenu));
}

TEST(AnovaFrontEnd, AHeadersCountsAreMadeWholeAsTheLoaderMakesThem) {
  FrontEnd fe;
  fe.run.writeFile("GOOD.DAT", " 1  4.4  2  2  2 \r\nX\r\n 1\r\n 2\r\n 3\r\n 5\r\n\x1a");
  ASSERT_EQ(fe.go("GOOD.DAT\r\r"), RoutineSession::Outcome::returned);
  EXPECT_TRUE(fe.run.shown("Data file GOOD.DAT: 1 variable, 4 subjects, 2 groups")) << fe.run.transcript();
}

TEST(AnovaFrontEnd, ADriveNotReadyIsRetriedAfterItsMessage) {
  FrontEnd fe;
  fe.run.writeFile("FE_INPUT.TXT", kHandOff);
  fe.run.writeFile("DATA.DAT", dataFile({"X", "Y"}, {2, 2}, {{1, 2}, {2, 4}, {3, 3}, {5, 6}}));
  // The hand-off file's open, then a byte of the data file.
  fe.run.disk().failAt(DiskOperation::openForReading, 1, ErrorCode::diskNotReady);
  fe.run.disk().failAt(DiskOperation::readByte, 40, ErrorCode::diskNotReady);
  ASSERT_EQ(fe.go("\r\r\r"), RoutineSession::Outcome::returned);
  EXPECT_EQ(fe.run.timesShown("Disk not ready. Correct, and press return to continue. ?"), 2);
  EXPECT_TRUE(fe.run.shown("Data file DATA.DAT: 2 variables, 4 subjects, 2 groups"));
  EXPECT_FLOAT_EQ(fe.run.data().values[2][4], 0) << "the session's own data set is back";
}

// A data file's kind is told once, and the file is then opened by its
// reader: two opens, whether it is named at the start (kov --anova FILE) or
// typed after a name that opens nothing (one open more, which fails).
TEST(AnovaFrontEnd, ADataFilesKindIsToldOnce) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed at the prompt" : "named at the start");
    RoutineSession run;
    run.writeFile("DATA.DAT", dataFile({"X", "Y"}, {2, 2}, {{1, 2}, {2, 4}, {3, 3}, {5, 6}}));
    const std::string start = typed ? "NONE.DAT" : "DATA.DAT";
    ASSERT_EQ(run.call(typed ? "DATA.DAT\r\r" : "\r",
                       [&](Session& s) { s.recovery.runAtTop([&] { runAnovaFrontEnd(s, start); }); }),
              RoutineSession::Outcome::returned);
    EXPECT_TRUE(run.shown("Data file DATA.DAT: 2 variables, 4 subjects, 2 groups"));
    EXPECT_EQ(run.disk().count(DiskOperation::openForReading), typed ? 3 : 2);
  }
}

TEST(AnovaFrontEnd, TheSessionsDataSetComesBackEvenAfterARestart) {
  FrontEnd fe;
  fe.run.setData({"KEEP"}, {{7, 8, 9}});
  fe.run.data().fileName = "MINE.DAT";
  fe.run.writeFile("FE_INPUT.TXT", kHandOff);
  fe.run.writeFile("DATA.DAT", dataFile({"X", "Y"}, {2, 2}, {{1, 2}, {2, 4}, {3, 3}, {5, 6}}));
  // The printer is out of paper at the printer copy: the error recovery
  // restarts the program from its start.
  fe.run.printer().failAt(PrinterOperation::send, 1, ErrorCode::outOfPaper);
  // Return at the pause before the page beside the table and at its own.
  EXPECT_EQ(fe.go("1\rX\r\r\rY\r\r"), RoutineSession::Outcome::startProgram);
  EXPECT_TRUE(fe.run.shown("Printer not ready."));
  const DataSet& d = fe.run.data();
  EXPECT_EQ(d.fileName, "MINE.DAT");
  EXPECT_EQ(d.variableCount, 1);
  EXPECT_EQ(d.subjectCount, 3);
  EXPECT_EQ(d.variableNames[1], "KEEP");
  EXPECT_FLOAT_EQ(d.values[1][3], 9);
}

TEST(AnovaFrontEnd, PausesWhenTheScreenIsFullAndPrintsTheWholeReport) {
  FrontEnd fe;
  // Ten trials: ten cells and the rest of the report take more than a screen.
  std::vector<std::string> names;
  std::vector<std::vector<double>> subjects;
  for (int v = 1; v <= 10; ++v) names.push_back("T" + std::to_string(v));
  for (int s = 0; s < 12; ++s) {
    subjects.emplace_back();
    for (int v = 0; v < 10; ++v) subjects.back().push_back((s * 7 + v * v * 3) % 11 + v);
  }
  fe.run.writeFile("FE_INPUT.TXT", kHandOff);
  fe.run.writeFile("DATA.DAT", dataFile(names, {12}, subjects));
  // All ten as trials; Return at the table's pause, before the page beside
  // the table and at the page's three pauses (the 45 pairs of trials fill
  // them); Y to the printer; Return; leave.
  ASSERT_EQ(fe.go("2\r\r\r\r\r\r\ry\r\r\r"), RoutineSession::Outcome::returned);
  EXPECT_TRUE(fe.run.shown("Press Return to continue ?"));
  const std::string printed = fe.run.printed();
  EXPECT_EQ(printed.rfind("REPEATED MEASURES ANALYSIS OF VARIANCE: 10 TRIALS, 12 SUBJECTS\r\n", 0), 0u);
  EXPECT_NE(printed.find("\r\nT10" + std::string(16, ' ') + "12"), std::string::npos);
  EXPECT_NE(printed.find("\r\nGREENHOUSE-GEISSER EPSILON = "), std::string::npos);
  // The page beside the table is a page of its own on the printer too.
  EXPECT_NE(printed.find("\r\n\f\r\nREPEATED MEASURES ANALYSIS OF VARIANCE: 10 TRIALS, 12 SUBJECTS\r\n"
                         "EFFECT SIZES AND SPHERICITY\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("\r\n  LOWER BOUND  "), std::string::npos);
  EXPECT_EQ(printed.find("Press Return"), std::string::npos) << "no pause on the printer";
  EXPECT_EQ(fe.run.printerJobs(), 1);

  // Q at the pause ends the screen copy; the printer question follows.
  FrontEnd stop;
  stop.run.writeFile("FE_INPUT.TXT", kHandOff);
  stop.run.writeFile("DATA.DAT", dataFile(names, {12}, subjects));
  ASSERT_EQ(stop.go("2\r\rq\r\r\r\r"), RoutineSession::Outcome::returned);
  EXPECT_FALSE(stop.run.shown("GREENHOUSE-GEISSER EPSILON"));
  EXPECT_TRUE(stop.run.shown("Press Return to continue ? q\n\nDo you want to print the output? Y/N? :N"));
}

// The BETWEEN GROUPS row of the one-way report in a snapshot file.
std::string betweenRow(const std::string& screens) {
  const size_t at = screens.find("\nBETWEEN GROUPS ");
  return at == std::string::npos ? "" : screens.substr(at + 1, screens.find('\n', at + 1) - at - 1);
}

int runKov(const std::string& arguments) {
  const std::string command = std::string(KOV_BINARY) + " " + arguments + " > out 2> err";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(AnovaFrontEndAlone, KovAnovaRunsItAndEndsWhenItIsLeft) {
  TempDirectory dir;
  dir.writeFile("DATA.DAT", dataFile({"X", "Y"}, {2, 2}, {{1, 2}, {2, 4}, {3, 3}, {5, 6}}));
  dir.writeFile("FE_INPUT.TXT", kHandOff);
  dir.writeFile("OTHER.TXT", "bmd.ctl\r\nNONE.DAT\r\n\x1a");
  // The monitor question, then the design menu; Return alone ends.
  dir.writeFile("k", "\r\r");
  ASSERT_EQ(runKov("--anova --keys k --screens s"), 0);
  const std::string screens = dir.readFile("s");
  EXPECT_NE(screens.find("Do you have a color monitor? Y/N? :"), std::string::npos);
  EXPECT_NE(screens.find("                              ANALYSIS OF VARIANCE\n"), std::string::npos);
  EXPECT_NE(screens.find("Data file DATA.DAT: 2 variables, 4 subjects, 2 groups"), std::string::npos);
  EXPECT_EQ(screens.find(kMainMenu), std::string::npos);

  // Another hand-off file; its data file is not there; q leaves.
  dir.writeFile("s", "");
  dir.writeFile("k", "\rq\r");
  ASSERT_EQ(runKov("--anova OTHER.TXT --keys k --screens s"), 0);
  EXPECT_NE(dir.readFile("s").find("File NONE.DAT not found.\nEnter name of data file? q"), std::string::npos);
  EXPECT_EQ(dir.readFile("FE_INPUT.TXT"), kHandOff);

  dir.writeFile("k", "q\r");
  EXPECT_EQ(runKov("--keys k --anova"), 0) << "Q at the monitor question ends it";
}

TEST(AnovaFrontEndAlone, ADataFileOrACsvFileOfAnySizeIsTakenByItsContent) {
  // 300 subjects in two groups, more than the package's data set holds:
  // as a data file, and as a CSV file whose group column holds the groups
  // in another order (the values of a group keep their order).
  std::vector<std::vector<double>> groups(2);
  std::vector<std::vector<double>> subjects;
  std::string csv = "SCORE;G\r\n";
  for (int i = 0; i < 300; ++i) {
    const int g = i < 120 ? 0 : 1;
    const double y = (i * 37 % 101) / 4.0 + 3 * g;
    groups[static_cast<size_t>(g)].push_back(y);
    subjects.push_back({y});
  }
  for (int i = 0; i < 300; ++i) {
    // Rows of the second group first, then the first's.
    const size_t row = static_cast<size_t>(i < 180 ? 120 + i : i - 180);
    char line[64];
    std::snprintf(line, sizeof line, "%.2f;%d\r\n", subjects[row][0], row < 120 ? 1 : 2);
    csv += line;
  }
  TempDirectory dir;
  dir.writeFile("BIG.DAT", dataFile({"SCORE"}, {120, 180}, subjects));
  dir.writeFile("BIG.CSV", csv);
  dir.writeFile("k", "\r1\rSCORE\r\r\r\r\r");
  ASSERT_EQ(runKov("--anova BIG.DAT --keys k --screens s"), 0);
  const std::string fromDataFile = dir.readFile("s");
  EXPECT_NE(fromDataFile.find("Data file BIG.DAT: 1 variable, 300 subjects, 2 groups"), std::string::npos);
  dir.writeFile("s", "");
  ASSERT_EQ(runKov("--anova BIG.CSV --group G --keys k --screens s"), 0);
  const std::string fromCsv = dir.readFile("s");
  EXPECT_NE(fromCsv.find("Data file BIG.CSV: 1 variable, 300 subjects, 2 groups"), std::string::npos);

  const std::string row = betweenRow(fromDataFile);
  ASSERT_FALSE(row.empty()) << fromDataFile;
  EXPECT_EQ(betweenRow(fromCsv), row);
  const auto [between, within] = reference::oneWaySums(groups);
  std::istringstream tokens(row.substr(std::string("BETWEEN GROUPS").size()));
  std::string ss, df, ms, f;
  tokens >> ss >> df >> ms >> f;
  expectPrinted(ss, static_cast<double>(between));
  EXPECT_EQ(df, "1");
  expectPrinted(f, static_cast<double>(between / (within / 298)));

  // Without --group the CSV file is one group, so the one-way design says so.
  dir.writeFile("s", "");
  ASSERT_EQ(runKov("--anova BIG.CSV --keys k --screens s"), 0);
  EXPECT_NE(dir.readFile("s").find("This design needs at least two groups; the data set has 1."), std::string::npos);
}

}  // namespace
}  // namespace kov::testing
