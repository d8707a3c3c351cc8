#include "anova/design_screen.h"

#include "dataset/session.h"
#include "shell/answers.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"

namespace kov::anova {

void startScreen(Session& s, const std::string& name) {
  drawProgramHeader(s.console, s.colours, kTitleLine);
  s.console.lineEnd();
  s.console.setColours(s.colours[bodyText], s.colours[bodyBackground]);
  Print(s.console).text(name).end();
}

void waitForDesignMenu(Session& s) {
  s.console.lineEnd();
  s.console.write("To return to the design menu, PRESS RETURN. ");
  readKeyWithDefault(s.console, "");
}

void say(Session& s, const std::string& why) {
  Print(s.console).text(why).end();
  waitForDesignMenu(s);
}

void refuse(Session& s, const std::string& why) {
  s.console.lineEnd();
  say(s, why);
}

}  // namespace kov::anova
