#include "handoff/anova_handoff.h"

#include <memory>
#include <optional>
#include <string>

#include "dataset/saver.h"
#include "dataset/session.h"
#include "dataset/table_load.h"
#include "handoff/failing_places.h"
#include "shell/answers.h"
#include "shell/error_recovery.h"
#include "shell/program_end.h"

namespace kov {
namespace {

namespace at {
constexpr int create = places::anovaHandOff + 1;
constexpr int controlFileLine = places::anovaHandOff + 2;
constexpr int dataFileLine = places::anovaHandOff + 3;
constexpr int close = places::anovaHandOff + 4;
constexpr int endMark = places::anovaHandOff + 5;
}  // namespace at

// "Q" at a disk-trouble question gives up the hand-off's file and returns to
// the main menu, as the save lets the user leave at its file-name prompt.
// Otherwise a disk that stays full would hold the user (and the unsaved data
// set) in the hand-off for ever.
constexpr Continuation leaveHandOff{1};

std::optional<Continuation> handOffRules(const KovError& error, RecoveryMessages& messages) {
  const ErrorCode code = error.code();
  if (!places::inBlock(error.failingPlace(), places::anovaHandOff)) return std::nullopt;
  if (code != ErrorCode::diskWriteProtect && code != ErrorCode::diskNotReady && code != ErrorCode::diskFull)
    return std::nullopt;
  return answerIs(messages.askDiskTrouble(code), 'Q') ? leaveHandOff : failedOperation;
}

const char* const kControlFileLine = "bmd.ctl\r\n";

// The hand-off file. Its bytes reach the disk only when it is closed
// (written beside it and renamed over it), so a failure never leaves half a
// file. After a failed operation the error recovery shows its message and
// the writing starts afresh, so the retried operation finds a whole file
// behind it, not the leftovers of the attempt that failed. "Q" at a disk
// trouble question gives the file up: create() and finish() then return
// false and nothing is left on the disk.
class HandOffFile {
 public:
  explicit HandOffFile(Session& s) : s_(s) {}

  bool create() {
    return retry([&] { start(); });
  }

  bool finish(const std::string& dataFileName) {
    std::string line = dataFileName + "\r\n";
    const bool written = retry([&] {
      if (!file_) start();
      file_->write(line, at::dataFileLine);
      file_->write(std::string(1, '\x1a'), at::endMark);
      file_->commit(at::close);
    });
    file_.reset();
    return written;
  }

 private:
  void start() {
    file_ = s_.machine.disk().openForWriting(kHandOffFileName, at::create);
    file_->write(kControlFileLine, at::controlFileLine);
  }

  // The operation again after each failure; the temporary file goes first,
  // so the next attempt begins anew. False when the user gave it up ("Q").
  template <class Operation>
  bool retry(Operation operation) {
    bool left = false;
    const RoutineRules rules = handOffRules;
    runRoutine(
        s_.recovery, rules, failedOperation,
        [&](Continuation where) {
          if (where == leaveHandOff) {
            left = true;
            return;
          }
          operation();
        },
        [&] { file_.reset(); });
    return !left;
  }

  Session& s_;
  std::unique_ptr<OutputFile> file_;
};

void drawScreen(Session& s) {
  Console& con = s.console;
  const ColourTable& c = s.colours;
  con.clearScreen();
  con.setColours(c[headerText], c[headerBand], c[screenBorder]);
  auto row = [](std::string text) {
    text.resize(80, ' ');
    return text;
  };
  // Each row fills the 80 columns, so the cursor moves on to the next row
  // by itself; the last row's line end then leaves row 6 empty.
  con.write(std::string(80, '-'));
  con.write(row("   This routine calls the FRONT END program. It in turn calls the Analysis of   "));
  con.write(row("   Variance program BMD-08V.  The BMD programs can only be used under license.  "));
  con.write(row("   The FRONT END program was written by Zelverin, Ph.D."));
  con.write(std::string(80, '-'));
  con.lineEnd();
  con.lineEnd();
  con.setColours(c[promptText], c[bodyBackground]);
}

}  // namespace

HandOffOutcome anovaHandOff(Session& s) {
  Console& con = s.console;
  drawScreen(s);
  std::string answer = promptedText(con, "Press RETURN  ", PromptMark::none);
  if (answerIs(answer, 'Q')) return HandOffOutcome::left;

  if (s.loadedTable && !unchangedLoadedTable(s)) {
    // Changed since the table was loaded, the data set is in no file the
    // front end could read: it is saved first, at the user's word.
    con.lineEnd();
    con.write("The changed data set is in no data file yet. Save it now? Y/N? :");
    if (!answerIs(readKeyWithDefault(con, "Y"), 'Y')) return HandOffOutcome::left;
    saveDataFile(s);
    if (s.loadedTable) return HandOffOutcome::left;  // Q at the save's name: nothing saved
  }

  HandOffFile file(s);
  if (!file.create()) return HandOffOutcome::left;
  // A table loaded by the data menu is in no data file yet: while the data
  // set is as that load left it, the front end reads the table itself,
  // every digit of it, with the group column the user named.
  const LoadedTable* table = unchangedLoadedTable(s);
  if (!table && s.data.fileName.empty()) s.data.fileName = promptedText(con, "Enter name of data file");
  if (!file.finish(table ? table->file : s.data.fileName)) return HandOffOutcome::left;
  // The package ends as choice 8 ends it; the front end follows at once.
  showEndScreen(con);
  return HandOffOutcome::written;
}

}  // namespace kov
