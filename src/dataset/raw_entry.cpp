#include "dataset/raw_entry.h"

#include <string>

#include "dataset/loader.h"
#include "dataset/saver.h"
#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"

namespace kov {
namespace {

// The table holds 10 variables, 200 subjects and 10 groups. A count beyond
// it is refused here with a message and asked again, so nothing the user
// types can lead to a value stored outside the table.
bool withinCapacity(Console& con, float count, int most, std::string_view what) {
  int n = wholeNumber(count);
  if (n >= 0 && n <= most) return true;
  Print(con)
      .text("The " + std::string(what) + " must be 0 to " + std::to_string(most) + "; please answer again.")
      .end();
  return false;
}

float askCount(Console& con, std::string_view prompt, int most, std::string_view what) {
  for (;;) {
    float n = promptedNumber(con, prompt);
    if (withinCapacity(con, n, most, what)) return n;
  }
}

// Group sizes are asked one after another; none may be below 0, and their
// running total must stay within the 200 subjects of the table, since
// keyboard entry stores the subjects of every group in turn.
float askGroupSize(Console& con, DataSet& d, int group) {
  for (;;) {
    Print(con).text("Number of subjects in group ").number(static_cast<long>(group)).text("=").end();
    float size = promptedNumber(con, "");
    d.groupSizes[group] = size;
    if (groupSizesFit(&d.groupSizes[1], group)) return size;
    Print(con)
        .text("The groups can hold at most " + std::to_string(DataSet::kMaxSubjects) +
              " subjects in all; please answer again.")
        .end();
  }
}

// Keyboard entry types the subjects group after group, and the save writes
// subjectCount rows: sizes that add up to another number would lose typed
// subjects or write rows never typed, so they are all asked again.
void askGroupSizes(Console& con, DataSet& d, int groups) {
  for (;;) {
    int total = 0;
    for (int g = 1; g <= groups; ++g) total += wholeNumber(d.groupSizes[g] = askGroupSize(con, d, g));
    const int subjects = wholeNumber(d.subjectCount);
    if (groups <= 0 || total == subjects) return;
    Print(con)
        .text("The group sizes add up to " + std::to_string(total) + ", not to the " + std::to_string(subjects) +
              " subjects; please give them again.")
        .end();
  }
}

// Asks the name of every variable 1..variableCount.
void askVariableNames(Session& s) {
  Console& con = s.console;
  con.lineEnd();
  const int variables = variablesIn(s.data);
  for (int v = 1; v <= variables; ++v) {
    Print(con).text("Name of variable ").number(static_cast<long>(v)).text(" is ");
    // The answer begins at column 28 for one- and two-digit numbers alike.
    con.locate(std::nullopt, 25);
    s.data.variableNames[v] = promptedText(con, " ");
  }
}

// The matrix typed in, group by group and subject by subject; false when
// "Q" (upper case only: "q" is a value like any other) leaves it.
bool typeDataMatrix(Console& con, DataSet& d) {
  Print(con).text("Input data matrix via keyboard. Follow prompts for data input.").end();
  const int variables = variablesIn(d);
  int subject = 0;
  for (int g = 1; g <= groupsIn(d); ++g) {
    const int size = wholeNumber(d.groupSizes[g]);
    for (int k = 1; k <= size && subject < DataSet::kMaxSubjects; ++k) {
      ++subject;
      con.lineEnd();
      Print(con).text("Group ").number(static_cast<long>(g)).text(" Subject ").number(static_cast<long>(k)).end();
      for (int v = 1; v <= variables; ++v) {
        Print(con).text("Variable ").number(static_cast<long>(v)).text(" = ").end();
        std::string value = promptedText(con, "");
        if (value == "Q") return false;
        d.values[v][subject] = numberFromText(value);
      }
    }
  }
  return true;
}

}  // namespace

void enterRawData(Session& s) {
  Console& con = s.console;
  DataSet& d = s.data;
  s.dataChangedSinceCorrelation = true;

  con.lineEnd();
  con.lineEnd();
  con.lineEnd();
  Print(con).text("RAW DATA INPUT ROUTINE").end();
  con.lineEnd();
  Print(con)
      .text(
          "To use Mult-R, input your dependent variable as the last variable. For the      "
          "dependent means t-test enter differences as a separate variable.")
      .end();

  con.lineEnd();
  for (;;) {
    std::string answer = promptedText(con, "NUMBER OF VARIABLES = ");
    if (answerIs(answer, 'Q')) return;
    float count = numberFromText(answer);
    if (withinCapacity(con, count, DataSet::kMaxVariables, "number of variables")) {
      d.variableCount = count;
      s.unsavedChanges = true;
      break;
    }
  }
  askVariableNames(s);

  d.subjectCount = askCount(con, "Total number of subjects = ", DataSet::kMaxSubjects, "number of subjects");
  d.groupCount = askCount(con, "Number of groups = ", DataSet::kMaxGroups, "number of groups");

  const int groups = wholeNumber(d.groupCount);
  if (groups == 1) {
    d.groupSizes[1] = d.subjectCount;
  } else {
    askGroupSizes(con, d, groups);
  }

  con.lineEnd();
  for (const char* line : {"Do you want to: ", "  1.  read in an existing headerless data file, or",
                           "  2.  enter manually the remainder of the data file.", "Choose either 1 or 2"}) {
    Print(con).text(line).end();
  }
  con.lineEnd();

  // One key, not shown and without Return.
  Key key = con.waitKey();
  if (answerIs(key.text, 'Q')) return;
  if (key.text == "1") {
    loadDataFile(s, LoadMode::headerless);
    return;
  }

  if (!typeDataMatrix(con, d)) return;

  con.clearScreen();
  con.lineEnd();
  Print(con).text("LAST DATA ELEMENT ENTERED").end();
  saveDataFile(s);
}

}  // namespace kov
