#include "anova/design_reading.h"

#include "anova/csv_design.h"
#include "anova/data_file_design.h"
#include "anova/design_input.h"

namespace kov::anova {

FileKind kindOfFile(Session& s, const std::string& name) {
  {
    // A data file begins with its header, read as every reader of a data
    // file reads it (an empty file is an empty data file).
    std::optional<OpenFile> file = openFile(s, name, at::openData);
    if (!file) return FileKind::missing;
    if (file->reader->atEnd(at::firstLine) || parseHeader(file->reader->readTextItem(at::firstLine)).numbersOnly)
      return FileKind::dataFile;
  }
  std::optional<OpenFile> file = openFile(s, name, at::openData);
  if (!file) return FileKind::missing;
  DataFileReader& reader = *file->reader;
  // A line ends at a carriage return (with its line feed) or a line feed;
  // false when the file has ended before it.
  auto readLine = [&](std::string& line) {
    line.clear();
    if (reader.atEnd(at::firstLine)) return false;
    while (std::optional<uint8_t> c = reader.readLineChar(at::firstLine)) {
      if (*c == '\n') break;
      if (line.size() < kMaxValue) line += static_cast<char>(*c);
    }
    return true;
  };
  std::string first, line;
  readLine(first);
  // A hand-off file is two lines, the first with no field in it.
  if (first.find_first_of(",;\t") != std::string::npos) return FileKind::csv;
  readLine(line);
  while (readLine(line))
    if (!trimmed(line).empty()) return FileKind::csv;
  return FileKind::handOff;
}

std::string dataFileNamedIn(Session& s, const std::string& handOffFile) {
  std::optional<OpenFile> file = openFile(s, handOffFile, at::openHandOff);
  if (!file) return "";
  DataFileReader& reader = *file->reader;
  std::string lines[2];
  int line = 0;
  while (line < 2 && !reader.atEnd(at::handOffEnd)) {
    const uint8_t c = reader.readChar(at::readHandOff);
    if (c == '\n') ++line;
    else if (c != '\r') lines[line] += static_cast<char>(c);
  }
  return lines[1];
}

std::optional<DesignFile> openDesignFile(Session& s, const std::string& name, FileKind kind,
                                         const std::string& delimiter, const std::optional<std::string>& groupColumn,
                                         std::string& problem) {
  switch (kind) {
    case FileKind::missing: problem = "File " + name + " not found."; return std::nullopt;
    case FileKind::csv: return openCsvFile(s, name, groupColumn, problem);
    case FileKind::handOff:
      problem = "File " + name + " is a hand-off file, not the data file it names.";
      return std::nullopt;
    case FileKind::dataFile: break;
  }
  return openDataFile(s, name, delimiter, problem);
}

bool forEachSubject(Session& s, const DesignFile& f, const std::vector<int>& variables, bool byGroup,
                    const SubjectVisitor& visit, std::string& problem) {
  if (f.table) {
    visitCsvSubjects(f, variables, byGroup, visit);
    return true;
  }
  return visitDataFileSubjects(s, f, variables, byGroup, visit, problem);
}

std::optional<DesignData> readDesign(Session& s, const DesignFile& f, const std::vector<int>& variables, bool byGroup,
                                     std::string& problem) {
  DesignData design(byGroup ? static_cast<int>(f.groupSizes.size()) : 1, static_cast<int>(variables.size()));
  if (!forEachSubject(
          s, f, variables, byGroup, [&](int group, std::span<const ExactDecimal> values) { design.add(group, values); },
          problem))
    return std::nullopt;
  return design;
}

}  // namespace kov::anova
