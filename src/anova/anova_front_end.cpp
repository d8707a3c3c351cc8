#include "anova/anova_front_end.h"

#include "anova/design_menu.h"
#include "anova/design_reading.h"
#include "anova/design_screen.h"
#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"

namespace kov {

void runAnovaFrontEnd(Session& s, const std::string& file, const ImportOptions& options,
                      const std::vector<int>& factorLevels) {
  Console& con = s.console;
  drawProgramHeader(con, s.colours, anova::kTitleLine);
  con.lineEnd();
  con.setColours(s.colours[bodyText], s.colours[bodyBackground]);

  // Each name's kind is told once, when the name is taken, and the file is
  // then opened by the reader of that kind.
  std::string name = file;
  anova::FileKind kind = anova::kindOfFile(s, name);
  if (kind == anova::FileKind::missing) {
    Print(con).text("There is no file " + file + ".").end();
    name.clear();
  } else if (kind == anova::FileKind::handOff) {
    name = anova::dataFileNamedIn(s, file);
    if (!name.empty()) kind = anova::kindOfFile(s, name);
  }
  for (;;) {
    while (name.empty()) {
      con.setColours(s.colours[headerText], s.colours[bodyBackground]);
      name = promptedText(con, "Enter name of data file");
      con.setColours(s.colours[bodyText], s.colours[bodyBackground]);
      if (answerIs(name, 'Q')) return;
      if (!name.empty()) kind = anova::kindOfFile(s, name);
    }
    std::string problem;
    std::optional<anova::DesignFile> opened = anova::openDesignFile(s, name, kind, s.data.delimiter, options, problem);
    if (opened) {
      if (!factorLevels.empty()) opened->factorLevels = factorLevels;
      return anova::designMenu(s, *opened);
    }
    Print(con).text(problem).end();
    name.clear();
  }
}

}  // namespace kov
