#include "dataset/help_viewer.h"

#include <memory>
#include <optional>
#include <string>

#include "dataset/data_file_loading.h"
#include "dataset/failing_places.h"
#include "dataset/session.h"
#include "shell/answers.h"

namespace kov {
namespace {

namespace at {
constexpr int open = places::showHelp + 1;
constexpr int readLine = places::showHelp + 2;
constexpr int fileEnd = places::showHelp + 3;
}  // namespace at
constexpr int kLinesPerPage = 22;

// The help file read by the data files' reading rules: code 26 ends it, and
// every disk operation goes through attempt() (RecoveringInput), so after a
// drive not ready the message comes and then the same operation again;
// anything else ends in the untrapped-error report and the rerun, thrown
// from the handler.
class HelpFile {
 public:
  HelpFile(Session& s, std::unique_ptr<InputFile> file)
      : file_(std::move(file)), input_(*file_, s.recovery), reader_(input_) {}

  bool atEnd() { return reader_.atEnd(at::fileEnd); }

  // Shows the next line and ends it. The characters go to the screen in the
  // pieces they are read in, so a line of any length, a whole file without
  // a carriage return too, takes no more memory than a short one, and no
  // more time than reading it.
  void showLine(Console& con) {
    for (;;) {
      if (reader_.takeLineRun([&](std::string_view run) { con.write(run); }, at::readLine)) continue;
      std::optional<uint8_t> c = reader_.readLineChar(at::readLine);
      if (!c) break;
      // A line feed alone moves on a row, so a help file written with bare
      // line feeds still reads line by line.
      if (*c == 10) {
        con.lineEnd();
      } else {
        con.putChar(*c);
      }
    }
    con.lineEnd();
  }

 private:
  std::unique_ptr<InputFile> file_;
  RecoveringInput input_;
  DataFileReader reader_;
};

// Pages the file: true once its last line is shown, false when the user
// leaves at a page prompt.
bool showPages(Session& s, HelpFile& help) {
  Console& con = s.console;
  con.clearScreen();
  if (help.atEnd()) return true;
  for (;;) {
    for (int i = 0; i < kLinesPerPage; ++i) {
      help.showLine(con);
      if (help.atEnd()) return true;
    }
    con.lineEnd();
    std::string answer = promptedText(con, "Press RETURN to continue. ");
    if (answerIs(answer, 'Q')) return false;
    con.clearScreen();
  }
}

void pageThrough(Session& s, HelpFile& help) {
  if (!showPages(s, help)) return;
  s.console.locate(24, std::nullopt);
  promptedText(s.console, "Press RETURN to continue. ");
}

}  // namespace

void showHelp(Session& s) {
  Console& con = s.console;
  con.setColours(s.colours[headerText], s.colours[headerBand]);
  {
    HelpFile help(s, attempt(s.recovery, [&] { return s.machine.disk().openProgramFile("KOV.HLP", at::open); }));
    pageThrough(s, help);
  }  // the file is closed here
  con.setColours(std::nullopt, s.colours[bodyBackground]);
  con.clearScreen();
}

}  // namespace kov
