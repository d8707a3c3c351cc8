#include "anova/anova_front_end.h"

#include "anova/design_file.h"
#include "anova/design_menu.h"
#include "anova/design_screen.h"
#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"

namespace kov {

void runAnovaFrontEnd(Session& s, const std::string& file, const std::optional<std::string>& groupColumn,
                      const std::vector<int>& factorLevels) {
  Console& con = s.console;
  drawProgramHeader(con, s.colours, anova::kTitleLine);
  con.lineEnd();
  con.setColours(s.colours[bodyText], s.colours[bodyBackground]);

  std::string name = file;
  switch (anova::kindOfFile(s, file)) {
    case anova::FileKind::missing:
      Print(con).text("There is no file " + file + ".").end();
      name.clear();
      break;
    case anova::FileKind::handOff: name = anova::dataFileNamedIn(s, file); break;
    default: break;
  }
  for (;;) {
    while (name.empty()) {
      con.setColours(s.colours[headerText], s.colours[bodyBackground]);
      name = promptedText(con, "Enter name of data file");
      con.setColours(s.colours[bodyText], s.colours[bodyBackground]);
      if (answerIs(name, 'Q')) return;
    }
    std::string problem;
    std::optional<anova::DesignFile> opened = anova::openDesignFile(s, name, s.data.delimiter, groupColumn, problem);
    if (opened) {
      opened->factorLevels = factorLevels;
      return anova::designMenu(s, *opened);
    }
    Print(con).text(problem).end();
    name.clear();
  }
}

}  // namespace kov
