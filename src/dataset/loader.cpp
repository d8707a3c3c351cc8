#include "dataset/loader.h"

#include <memory>
#include <optional>

#include "dataset/data_file_loading.h"
#include "dataset/failing_places.h"
#include "dataset/session.h"
#include "dataset/table_load.h"
#include "platform/errors.h"
#include "platform/file_name_case.h"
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
constexpr int table = places::loadDataFile + 50;
}  // namespace at

// Every continuation place of the load is its file-name prompt, in the
// same mode.
constexpr Continuation fileNamePrompt{1};

// The load's own rules, for the errors raised at its places: a name that
// opens no file shows the directory, and a read past the end of the file (or
// a header that does not fit, or gives no variable or no subject) says the
// file does not match; either way the name is asked again.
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

// The name typed at the file-name prompt: nothing at "Q", which leaves the
// load. Return alone shows the directory and asks again.
std::optional<std::string> askFileName(Session& s) {
  Console& con = s.console;
  for (;;) {
    std::string answer = promptedText(con, "Input data file name (press RETURN for directory). ");
    if (answerIs(answer, 'Q')) return std::nullopt;
    if (!answer.empty()) return answer;
    Print(con).text(" Directory of logged drive: ").end();
    // A directory without files shows an empty listing and the name is
    // asked again, as after a mistyped name.
    attempt(s.recovery, [&] { listDirectory(con, s.machine.disk(), at::directory, NoFiles::listNothing); });
  }
}

// The one more line after the file is read when values were no numbers.
std::string nonNumbersLine(const NonNumbers& n) {
  const std::string where =
      "subject " + std::to_string(n.firstSubject) + ", variable " + std::to_string(n.firstVariable) + ".";
  if (n.count == 1) return "1 value was not a number and read as 0: " + where;
  return std::to_string(n.count) + " values were not numbers and read as 0, the first: " + where;
}

// The load once, from its file-name prompt to the file read into memory:
// returns at "Q" or when the file is read. The file is read into a copy of
// the data set, which replaces it only when the whole file was read: a load
// that fails, at any point, leaves the data set and the remembered file
// name as they were.
void loadOnce(Session& s, LoadMode mode, std::unique_ptr<InputFile>& file) {
  Console& con = s.console;
  const ColourTable& c = s.colours;
  for (;;) {
    std::optional<std::string> name = askFileName(s);
    if (!name) return;
    file = attempt(s.recovery, [&] { return openForReadingInAnyCase(s.machine.disk(), *name, at::open); });
    RecoveringInput input(*file, s.recovery);
    DataFileReader reader(input);

    DataSet next = s.data;
    if (mode == LoadMode::withHeader) {
      Print(con).end();
      showStatusLabel(con, c, "READING");
      con.setColours(c[bodyText], c[bodyBackground]);

      // What the file is, told by its first bytes: a statistics package's
      // file, else a data file when its header gives a variable and a
      // subject, else a CSV file when its first line looks like one.
      const std::span<const uint8_t> first = reader.atHand(at::header);
      std::optional<TableKind> table =
          tableKindOf(std::string_view(reinterpret_cast<const char*>(first.data()), first.size()));
      DataFileHeader header;
      if (!table || !table->statistics) {
        header = parseHeader(reader.readTextItem(at::header));
        if (header.holdsData()) table.reset();
      }
      if (table) {
        file.reset();
        if (loadTable(s, *name, *table, at::table) == TableLoadOutcome::refused) continue;
        return;
      }
      if (header.tooManySubjects()) {
        file.reset();
        Print(con).text(overLimitLine("200 subjects", *name)).end();
        continue;
      }
      // A header that asks for more than the table holds, or for nothing
      // (the first line of a text file), is a file that does not match.
      if (!header.fitsTable() || !header.holdsData()) raiseError(ErrorCode::inputPastEnd, at::headerFits);
      readNames(reader, header, next, at::names);
    }
    NonNumbers nonNumbers;
    readValues(reader, next, variablesIn(next), subjectsIn(next), next.delimiter, at::values, &nonNumbers);

    file.reset();
    next.fileName = *name;
    s.data = next;
    s.loadedTable.reset();
    // A headerless file holds the values alone, not the header typed for them.
    s.unsavedChanges = mode == LoadMode::headerless;
    Print(con).end();
    Print(con).text("FILE " + *name + " READ INTO MEMORY").end();
    if (nonNumbers.count > 0) Print(con).text(nonNumbersLine(nonNumbers)).end();
    con.show();
    pauseForReading(s.machine.clock());
    return;
  }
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
