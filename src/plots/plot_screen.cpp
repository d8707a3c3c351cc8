#include "plots/plot_screen.h"

#include <string>

#include "dataset/session.h"
#include "platform/errors.h"
#include "shell/answers.h"
#include "shell/print.h"

namespace kov {

void drawPlotHeader(Session& s, std::string_view titleLine) {
  Console& con = s.console;
  con.clearScreen();
  con.setColours(s.colours[2], s.colours[3], s.colours[4]);
  const std::string rule(80, '-');
  std::string title(titleLine);
  title.resize(80, ' ');
  // Each row is placed explicitly: an 80-character row moves the cursor on
  // by itself, and its line end then leaves the next row empty.
  const std::string* rows[3] = {&rule, &title, &rule};
  for (int r = 0; r < 3; ++r) {
    con.locate(r + 1, 1);
    con.write(*rows[r]);
    con.lineEnd();
  }
  con.locate(6, 1);
}

void locateLabel(Console& console, int row, int column, int place) {
  if (row < 1 || row > kTextRows || column < 1 || column > console.width())
    raise(ErrorCode::illegalFunctionCall, place);
  console.locate(row, column);
}

void leaveGraphics(Console& console) {
  console.textMode();
  console.clearScreen();
}

AnotherPlot askForAnotherPlot(Console& console) {
  console.locate(1, 1);
  Print(console).text("To print graph: Press SHIFT and PrtSc").end();
  console.locate(2, 1);
  const std::string answer = promptedText(console, "Draw another plot? Y/N:");
  if (answer == "Q" || answer == "q") return AnotherPlot::quit;
  leaveGraphics(console);
  return answer == "Y" || answer == "y" ? AnotherPlot::again : AnotherPlot::finished;
}

}  // namespace kov
