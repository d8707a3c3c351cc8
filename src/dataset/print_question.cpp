#include "dataset/print_question.h"

#include "dataset/session.h"
#include "shell/answers.h"

namespace kov {

PrintAnswer askPrintOutput(Session& s) {
  s.console.lineEnd();
  return askPrintOutputAtCursor(s);
}

PrintAnswer askPrintOutputAtCursor(Session& s) {
  s.console.write("Do you want to print the output? Y/N? :");
  std::string answer = readKeyWithDefault(s.console, "N");
  if (answerIs(answer, 'Q')) return PrintAnswer::quit;
  if (answerIs(answer, 'Y')) {
    s.printerCopy = true;
    return PrintAnswer::print;
  }
  return PrintAnswer::noPrint;
}

}  // namespace kov
