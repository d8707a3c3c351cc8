#include "dataset/saver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataset/failing_places.h"
#include "dataset/read_back_picture.h"
#include "dataset/session.h"
#include "platform/errors.h"
#include "shell/answers.h"
#include "shell/pause.h"
#include "shell/print.h"
#include "shell/screen_pieces.h"

namespace kov {
namespace {

namespace at {
constexpr int probe = places::saveDataFile + 10;
constexpr int begunAndFailed = places::saveDataFile + 11;  // taken as the probe's "it exists"
constexpr int filePicture = places::saveDataFile + 15;
constexpr int open = places::saveDataFile + 20;
constexpr int header = places::saveDataFile + 30;
constexpr int names = places::saveDataFile + 31;
constexpr int values = places::saveDataFile + 32;
constexpr int endMark = places::saveDataFile + 33;
constexpr int close = places::saveDataFile + 40;
}  // namespace at

// The save's continuation places are its steps.
constexpr Continuation fileNamePrompt{1};
constexpr Continuation existenceProbe{2};
constexpr Continuation writing{3};

// The save's own rules, for the errors raised at its places. A disk that
// lets nothing be written would ask again after every answer (a read-only
// mount is rarely mended at the keyboard), holding the data in memory where
// it can be saved nowhere: "Q" at its question goes back to the file-name
// prompt, where another name or "Q" is possible.
std::optional<Continuation> saveRules(const KovError& error, RecoveryMessages& messages) {
  const int place = error.failingPlace();
  if (!places::inBlock(place, places::saveDataFile)) return std::nullopt;
  switch (error.code()) {
    case ErrorCode::fileAlreadyExists: return messages.askFileAlreadyExists().empty() ? writing : fileNamePrompt;
    case ErrorCode::diskWriteProtect:
    case ErrorCode::diskNotReady:
      return answerIs(messages.askDiskTrouble(error.code()), 'Q') ? fileNamePrompt : existenceProbe;
    case ErrorCode::diskFull: messages.askDiskTrouble(error.code()); return fileNamePrompt;
    case ErrorCode::fileNotFound:
    case ErrorCode::badFileName:
      // The name is free, or the probe cannot judge it: the writing says.
      if (place == at::probe) return writing;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// File number 2 as a print-statement device: a statement's characters are
// collected and written with its line end (CR LF) in one write, raising at
// the statement's place. Files have no line width.
class DataFileDevice : public OutputDevice {
 public:
  explicit DataFileDevice(OutputFile& file) : file_(file) {}
  void setPlace(int p) { place_ = p; }
  void putChar(uint8_t ch) override { line_ += static_cast<char>(ch); }
  void lineEnd() override {
    line_ += "\r\n";
    std::string line;
    line.swap(line_);
    file_.write(line, place_);
  }
  int column() const override { return static_cast<int>(line_.size()) + 1; }
  int width() const override { return 0; }

 private:
  OutputFile& file_;
  int place_ = 0;
  std::string line_;
};

// Says why the data set cannot be saved so that it reads back, and waits.
void refuse(Console& con, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Print(con).text(line).end();
  promptedText(con, "Press Return to continue");
}

// The picture this file is written with, decided before anything is
// written; nothing, after the user is told what would not read back.
std::optional<std::string> pictureForThisFile(Session& s) {
  const DataSet& d = s.data;
  Console& con = s.console;
  for (int v = 1; v <= variablesIn(d); ++v) {
    if (!nameAsWritten(d.variableNames[v])) {
      Print(con).end();
      Print(con)
          .text("NOT SAVED: the name of variable")
          .number(static_cast<float>(v))
          .text("holds a double quote")
          .end();
      refuse(con, {"together with a comma or a blank at its start or end, and would not read back",
                   "from the file. Change the name (data editor, choice 5) and save again."});
      return std::nullopt;
    }
  }
  FilePicture picture = pictureForFile(d, at::filePicture);
  if (picture.refused) {
    const UnreadableValue& u = *picture.refused;
    Print(con).end();
    Print(con)
        .text("NOT SAVED: variable")
        .number(static_cast<float>(u.variable))
        .text(", subject")
        .number(static_cast<float>(u.subject))
        .text(", holds")
        .number(u.value)
        .end();
    refuse(con, {"No picture of up to 24 positions writes it so that it reads back from the file.",
                 "Change the value or the format (data editor, choice 6 or 8), then save again."});
    return std::nullopt;
  }
  return picture.picture;
}

}  // namespace

void writeDataSet(const DataSet& d, std::string_view picture, OutputFile& file) {
  DataFileDevice out(file);
  out.setPlace(at::header);
  Print header(out, at::header);
  header.number(d.variableCount).number(d.subjectCount).number(d.groupCount);
  for (int g = 1; g <= groupsIn(d); ++g) header.number(d.groupSizes[g]);
  header.end();
  out.setPlace(at::names);
  // Quoted where the reader would otherwise cut or trim them; a name that
  // no form brings back (the save refuses it beforehand) as it stands.
  for (int v = 1; v <= variablesIn(d); ++v)
    Print(out, at::names).text(nameAsWritten(d.variableNames[v]).value_or(d.variableNames[v])).end();
  out.setPlace(at::values);
  for (int subject = 1; subject <= subjectsIn(d); ++subject) {
    Print line(out, at::values);
    for (int v = 1; v <= variablesIn(d); ++v) line.picture(picture, d.values[v][subject]);
    line.end();
  }
  file.write("\x1A", at::endMark);
}

void saveDataFile(Session& s) {
  Console& con = s.console;
  DataSet& d = s.data;
  const ColourTable& c = s.colours;
  // The name whose writing began and then failed. The old file is still
  // whole (nothing reaches it before the commit), but as far as the user
  // goes the file was created: coming back to the probe with this name asks
  // before writing over it, as with any existing file.
  std::string begunAndFailed;
  std::unique_ptr<OutputFile> file;
  // The save's continuation places are its steps: the file-name prompt, the
  // existence probe and the writing.
  const RoutineRules rules = saveRules;
  runRoutine(
      s.recovery, rules, fileNamePrompt,
      [&](Continuation from) {
        if (from == fileNamePrompt) {
          for (;;) {
            Print(con).end();
            std::string answer = promptedText(con, "Input name for data file (press RETURN for last file name): ");
            if (answerIs(answer, 'Q')) return;
            if (d.groupCount == 1) d.groupSizes[1] = d.subjectCount;
            if (!answer.empty()) d.fileName = answer;
            if (!d.fileName.empty()) break;
            // Nothing loaded or saved yet: there is no name to fall back on,
            // and no file is made without one.
            Print(con).text("There is no last file name: type a name for the data file.").end();
          }
          from = existenceProbe;
        }
        if (from != writing) {
          // Renaming the file to its own name: 58 when it exists, 53 when it
          // does not, 64 when the name is refused; the handler decides. A
          // disk that lets it pass: the name is free.
          if (d.fileName == begunAndFailed) raiseError(ErrorCode::fileAlreadyExists, at::begunAndFailed);
          s.machine.disk().renameFile(d.fileName, d.fileName, at::probe);
        }
        // Every field must read back as it was written: the picture is
        // widened for this file where a value would join its neighbour, and a
        // data set that still would not read back is not written at all.
        std::optional<std::string> picture = pictureForThisFile(s);
        if (!picture) return;
        file = s.machine.disk().openForWriting(d.fileName, at::open);
        begunAndFailed = d.fileName;
        Print(con).end();
        showStatusLabel(con, c, "WRITING");
        con.setColours(c[bodyText], c[bodyBackground]);
        writeDataSet(d, *picture, *file);
        file->commit(at::close);
        file.reset();
        s.unsavedChanges = false;
        s.loadedTable.reset();  // the data set is in a data file now
        Print(con).end();
        Print(con).text("FILE STORED AS " + d.fileName).end();
        con.show();
        pauseForReading(s.machine.clock());
      },
      // The save's file is closed (its temporary dropped) before going on.
      [&] { file.reset(); });
}

}  // namespace kov
