#include "dataset/loader.h"

#include <memory>
#include <optional>

#include "dataset/data_file_loading.h"
#include "dataset/failing_places.h"
#include "dataset/session.h"
#include "platform/errors.h"
#include "shell/answers.h"
#include "shell/directory_listing.h"
#include "shell/pause.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"

namespace kov {
namespace {

namespace at {
constexpr int directory = places::loadDataFile + 4;
constexpr int open = places::loadDataFile + 10;
constexpr int header = places::loadDataFile + 20;
constexpr int headerFits = places::loadDataFile + 21;
constexpr int names = places::loadDataFile + 30;
constexpr int values = places::loadDataFile + 40;
}  // namespace at

// Every continuation place of the load is its file-name prompt, in the
// same mode.
constexpr Continuation fileNamePrompt{1};

// The load's own rules, for the errors raised at its places: a name that
// opens no file shows the directory, and a read past the end of the file (or
// a header that does not fit, raised by the reading rules themselves) says
// the file does not match; either way the name is asked again.
std::optional<Continuation> loadRules(const KovError& error, RecoveryMessages& messages) {
  const int place = error.failingPlace();
  if (!places::inBlock(place, places::loadDataFile)) return std::nullopt;
  switch (error.code()) {
    case ErrorCode::fileNotFound:
    case ErrorCode::badFileName:
      if (place != at::open) return std::nullopt;
      messages.showFileNotFound();
      return fileNamePrompt;
    case ErrorCode::inputPastEnd: messages.showFileEmpty(); return fileNamePrompt;
    default: return std::nullopt;
  }
}

// The load once, from its file-name prompt to the file read into memory:
// returns at "Q" or when the file is read.
void loadOnce(Session& s, LoadMode mode, std::unique_ptr<InputFile>& file) {
  Console& con = s.console;
  DataSet& d = s.data;
  const ColourTable& c = s.colours;
  for (;;) {
    d.fileName.clear();
    d.fileName = promptedText(con, "Input data file name (press RETURN for directory). ");
    if (answerIs(d.fileName, 'Q')) return;
    if (!d.fileName.empty()) break;
    Print(con).text(" Directory of logged drive: ").end();
    // A directory without files shows an empty listing and the name is
    // asked again, as after a mistyped name.
    attempt(s.recovery, [&] { listDirectory(con, s.machine.disk(), at::directory, NoFiles::listNothing); });
  }

  file = attempt(s.recovery, [&] { return s.machine.disk().openForReading(d.fileName, at::open); });
  RecoveringInput input(*file, s.recovery);
  DataFileReader reader(input);

  int variables = variablesIn(d);
  int subjects = subjectsIn(d);
  if (mode == LoadMode::withHeader) {
    Print(con).end();
    showStatusLabel(con, c, "READING");
    con.setColours(c[bodyText], c[bodyBackground]);

    // A header that asks for more than the table holds (or a negative
    // count) is a file that does not match: nothing of it is stored.
    readHeaderAndNames(reader, d, at::header, at::headerFits, at::names);
    variables = variablesIn(d);
    subjects = subjectsIn(d);
  }
  readValues(reader, d, variables, subjects, d.delimiter, at::values);

  file.reset();
  // A headerless file holds the values alone, not the header typed for them.
  s.unsavedChanges = mode == LoadMode::headerless;
  Print(con).end();
  Print(con).text("FILE " + d.fileName + " READ INTO MEMORY").end();
  con.show();
  pauseForReading(s.machine.clock());
}

}  // namespace

void loadDataFile(Session& s, LoadMode mode) {
  s.dataChangedSinceCorrelation = true;
  if (mode == LoadMode::withHeader) {
    Print(s.console).end();
    Print(s.console).text("Use this option when your data file already has the header information included.").end();
  }
  // The data file is closed before the prompt comes again.
  std::unique_ptr<InputFile> file;
  const RoutineRules rules = loadRules;
  runRoutine(
      s.recovery, rules, fileNamePrompt, [&](Continuation) { loadOnce(s, mode, file); }, [&] { file.reset(); });
}

}  // namespace kov
