#include "dataset/variable_picker.h"

#include <string>

#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"

namespace kov {
namespace {

void listVariableNames(Session& s) {
  Print(s.console).text("Variable name not entered correctly. Enter again. Variable names are:").end();
  for (int v = 1; v <= variablesIn(s.data); ++v) Print(s.console).text(s.data.variableNames[v]).end();
}

}  // namespace

int variableNamed(const DataSet& data, std::string_view name) {
  int found = 0;
  // The search does not stop at a match, so the last match (the higher
  // number) is the one taken.
  for (int v = 1; v <= variablesIn(data); ++v)
    if (data.variableNames[v] == name) found = v;
  return found;
}

PickOutcome pickVariable(Session& s, std::string_view purpose) {
  VariableSelection& sel = s.selection;
  for (;;) {
    s.console.lineEnd();
    Print(s.console).text("Type the name of the variable to ").text(purpose).text(": ");
    sel.xName = promptedText(s.console, "");
    if (answerIs(sel.xName, 'Q')) return PickOutcome::cancelled;
    sel.xIndex = static_cast<float>(variableNamed(s.data, sel.xName));
    if (sel.xIndex != 0) return PickOutcome::chosen;
    listVariableNames(s);
  }
}

PickOutcome pickVariablePair(Session& s) {
  VariableSelection& sel = s.selection;
  for (;;) {
    sel.xName = promptedText(s.console, "Which variable for X ? Type variable name ");
    if (answerIs(sel.xName, 'Q')) return PickOutcome::cancelled;
    // A Q here is no cancel: it is looked up like any other name.
    sel.yName = promptedText(s.console, "Which variable for Y ? Type variable name ");
    sel.xIndex = static_cast<float>(variableNamed(s.data, sel.xName));
    sel.yIndex = static_cast<float>(variableNamed(s.data, sel.yName));
    if (sel.xIndex != 0 && sel.yIndex != 0) return PickOutcome::chosen;
    listVariableNames(s);
  }
}

}  // namespace kov
