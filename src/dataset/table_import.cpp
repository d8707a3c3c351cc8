#include "dataset/table_import.h"

#include <algorithm>
#include <array>

#include "dataset/data_file_loading.h"
#include "dataset/data_set.h"
#include "dataset/failing_places.h"
#include "dataset/read_back_picture.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "tables/column_names.h"
#include "tables/decimal_number.h"
#include "tables/group_labels.h"
#include "tables/text_input.h"

namespace kov {
namespace {

constexpr int kWritePlace = places::csvCommands + 11;
constexpr size_t kMostSevenDigits = 7;  // what KOV's own analyses hold of a value
constexpr size_t kRowsNamed = 5;        // the dropped rows a note names

std::string quoted(std::string_view cell) { return "\"" + std::string(cell) + "\""; }

const char* const kDropHint = "; use --drop-incomplete to leave out the rows with a missing value";

// The data file's bytes, gathered into pieces of 128 KB before they go
// to the file: few system calls, and a piece small enough to stay in the
// processor's cache until the system copies it out. A row is written
// straight into the piece through a pointer, in room made for the most it
// can take.
class Writer {
 public:
  explicit Writer(OutputFile& file) : file_(file) {}
  void append(std::string_view text) { wrote(std::copy(text.begin(), text.end(), room(text.size()))); }
  // Where `n` bytes may be written; wrote() then says where they ended.
  char* room(size_t n) {
    if (piece_.size() - used_ < n) piece_.resize(used_ + n);
    return piece_.data() + used_;
  }
  void wrote(const char* end) { used_ = static_cast<size_t>(end - piece_.data()); }
  void maybeFlush() {
    if (used_ >= kPiece) flush();
  }
  void flush() {
    file_.write(std::string_view(piece_.data(), used_), kWritePlace);
    used_ = 0;
  }

 private:
  static constexpr size_t kPiece = 128u << 10;
  OutputFile& file_;
  std::string piece_;  // its first used_ bytes are the data file's next
  size_t used_ = 0;
};

class Import {
 public:
  Import(const TableOpener& open, const ImportOptions& options) : open_(open), options_(options) {}

  ImportOutcome run(OutputFile& out, const std::string& outName);

 private:
  // The columns: the group's, the variables', and their names.
  bool chooseColumns(const TableSource& source);
  int findColumn(const std::string& nameOrNumber) const;
  std::string columnList() const;
  std::string namePlace() const;
  std::string namePlace(size_t column) const;
  bool chooseVariables(const TableSource& source);
  bool namesFit();
  bool namesReadBack();
  // The notes of what the file keeps about its columns that a data file
  // cannot: variable labels, value labels, user-missing codes.
  void noteWhatIsLeftOut(const TableSource& source);

  // The first reading: how many subjects each group has.
  bool countGroups(TableSource& source);
  // Each checks a row's cells, the group's or the values'; false with the
  // refusal set when one is bad.
  bool incomplete(const std::vector<std::string_view>& cells) const;
  bool readGroup(const TableSource& source, const std::vector<std::string_view>& cells);
  bool readValues(const TableSource& source, const std::vector<std::string_view>& cells, bool counting);
  bool refuse(const TableSource& source, int column, const std::string& what);
  bool sourceFault(const TableSource& source);
  // The refusal of the first reading stands unless a value in a row shown
  // before `row` is bad: the user hears of the first fault in the file.
  void firstFault(long row);

  void writeHeaderAndNames(Writer& out) const;
  void writeValues(Writer& out) const;
  // One more reading of the table, writing the rows of `only` (every group
  // when 0); the first of them checks every row's values. False when a
  // value is bad or the table no longer reads as before.
  bool writePass(Writer& out, int only, bool first, std::array<long, DataSet::kMaxGroups + 1>& written);
  void addNotes(const std::string& outName);

  const TableOpener& open_;
  const ImportOptions& options_;
  ImportOutcome outcome_;

  std::vector<std::string> names_;     // the table's columns
  bool namesInFirstRow_ = true;        // they are row 1 of the table (CSV), not in a header
  int groupAt_ = -1;                   // the group column, -1 for none
  std::vector<size_t> variables_;      // the columns that become variables
  std::vector<std::string> kovNames_;  // their names in code page 437
  bool rowNames_ = false;              // the first column was left out as row names

  // What the first reading found.
  GroupLabels groups_;
  long subjects_ = 0;
  std::array<long, DataSet::kMaxGroups + 1> groupSizes_{};
  int groupCount_ = 1;
  bool inGroupOrder_ = true;
  long dropped_ = 0;
  std::string droppedRows_;
  long longValues_ = 0;  // values with more digits than KOV's analyses hold
  std::string firstLongValue_;
  std::vector<std::string> dictionaryNotes_;  // noteWhatIsLeftOut()'s

  // The row being read.
  int group_ = 1;
  std::vector<DecimalView> values_;  // views of the row's cells
};

bool Import::refuse(const TableSource& source, int column, const std::string& what) {
  outcome_.refusal =
      "row " + std::to_string(source.shownRowNumber()) + ", column " + std::to_string(column + 1) + ": " + what;
  return false;
}

bool Import::sourceFault(const TableSource& source) {
  outcome_.refusal = source.fault();
  return outcome_.refusal.empty();
}

int Import::findColumn(const std::string& nameOrNumber) const { return kov::findColumn(names_, nameOrNumber); }

std::string Import::columnList() const {
  if (names_.empty()) return "none: the file names no columns; check that it is the file meant";
  std::string list;
  for (size_t c = 0; c < names_.size() && c < 12; ++c) list += (c ? ", " : "") + quoted(names_[c]);
  return list + (names_.size() > 12 ? ", ..." : "");
}

// Where a problem of the names is: row 1 of a CSV file, the header of a
// statistics file, which has no rows before its cases, so only the column
// is named.
std::string Import::namePlace() const { return namesInFirstRow_ ? "row 1: " : ""; }
std::string Import::namePlace(size_t column) const {
  return (namesInFirstRow_ ? "row 1, column " : "column ") + std::to_string(column + 1) + ": ";
}

bool Import::chooseColumns(const TableSource& source) {
  names_ = source.columnNames();
  namesInFirstRow_ = source.namesInFirstRow();
  if (options_.groupColumn) {
    groupAt_ = findColumn(*options_.groupColumn);
    if (groupAt_ < 0) {
      outcome_.refusal =
          namePlace() + "no column is named " + quoted(*options_.groupColumn) + "; the columns are " + columnList();
      return false;
    }
  }
  if (!chooseVariables(source) || !namesFit() || !namesReadBack()) return false;
  noteWhatIsLeftOut(source);
  return true;
}

void Import::noteWhatIsLeftOut(const TableSource& source) {
  // Each line lists the columns it is about, the group column first, up to
  // a few of them.
  std::vector<int> columns;
  if (groupAt_ >= 0) columns.push_back(groupAt_);
  for (size_t c : variables_) columns.push_back(static_cast<int>(c));
  std::string labels, valueLabels, codes;
  int labelCount = 0, valueLabelCount = 0, codeCount = 0;
  auto add = [](std::string& list, int& count, const std::string& item) {
    if (count++ < static_cast<int>(kRowsNamed)) list += (list.empty() ? "" : ", ") + item;
    else if (count == static_cast<int>(kRowsNamed) + 1) list += ", ...";
  };
  for (int c : columns) {
    const std::string& name = names_[static_cast<size_t>(c)];
    const std::string label = source.variableLabel(c);
    if (!label.empty() && label != name) add(labels, labelCount, name + " " + quoted(label));
    // The group column's value labels name the groups.
    if (c != groupAt_ && !source.valueLabels(c).empty()) add(valueLabels, valueLabelCount, name);
    const std::vector<std::string> missing = source.userMissingCodes(c);
    std::string item = name;
    for (size_t i = 0; i < missing.size(); ++i) item.append(i ? ", " : " ").append(missing[i]);
    if (!missing.empty()) add(codes, codeCount, item);
  }
  if (!labels.empty())
    dictionaryNotes_.push_back("variable labels a data file cannot hold (it keeps the names), left out: " + labels);
  if (!valueLabels.empty())
    dictionaryNotes_.push_back("value labels a data file cannot hold (it keeps the numbers), left out: " + valueLabels);
  if (!codes.empty())
    dictionaryNotes_.push_back(
        "user-missing codes a data file cannot hold, read as missing values (--drop-incomplete leaves their rows "
        "out): " +
        codes);
}

bool Import::chooseVariables(const TableSource& source) {
  if (!options_.columns.empty()) {
    for (const std::string& item : options_.columns) {
      const int c = findColumn(item);
      if (c < 0) {
        outcome_.refusal = "--columns: no column is named " + quoted(item) + "; the columns are " + columnList();
        return false;
      }
      if (c == groupAt_) {
        outcome_.refusal = "--columns: " + quoted(item) + " is the group column, which --group reads";
        return false;
      }
      variables_.push_back(static_cast<size_t>(c));
    }
  } else {
    for (size_t c = 0; c < names_.size(); ++c) {
      if (static_cast<int>(c) == groupAt_) continue;
      // R's write.csv heads its row names with an empty name.
      if (c == 0 && names_.size() > 1 && names_[0].find_first_not_of(" \t") == std::string::npos &&
          !options_.keepFirstColumn) {
        rowNames_ = true;
        continue;
      }
      variables_.push_back(c);
    }
  }
  if (variables_.size() > static_cast<size_t>(DataSet::kMaxVariables)) {
    outcome_.refusal =
        namePlace(variables_[DataSet::kMaxVariables]) + "more than 10 variables; use --columns to choose at most 10";
    return false;
  }
  if (variables_.empty()) {
    outcome_.refusal = namePlace() + "no variable beside the group column; a data file needs a column of values";
    return false;
  }
  for (size_t c : variables_)
    if (source.isStringColumn(static_cast<int>(c))) {
      outcome_.refusal = namePlace(c) + quoted(names_[c]) +
                         " is a string variable; use --group to read it as groups, or --columns to leave it out";
      return false;
    }
  return true;
}

bool Import::namesFit() {
  for (size_t c : variables_) {
    const std::string& name = names_[c];
    kovNames_.push_back(utf8ToCp437(name));
    // A name KOV would show with "?" in it could never be asked for by name.
    if (cp437ToUtf8(kovNames_.back()) != name) {
      outcome_.refusal = namePlace(c) + "the name " + quoted(name) +
                         " has characters KOV cannot show; rename the column, or leave it out with --columns";
      return false;
    }
  }
  return true;
}

// The names as the loader will read them from the file: each must come back.
bool Import::namesReadBack() {
  std::string lines;
  for (const std::string& name : kovNames_) lines += nameAsWritten(name).value_or(name) + "\r\n";
  TextInput input(lines);
  DataFileReader reader(input);
  for (size_t v = 0; v < kovNames_.size(); ++v) {
    std::string back = reader.atEnd(0) ? std::string() : reader.readTextItem(0);
    if (back != kovNames_[v]) {
      outcome_.refusal = namePlace(variables_[v]) + "the name " + quoted(names_[variables_[v]]) +
                         " does not read back from a data file (a comma, a double quote or blanks before it); "
                         "rename the column";
      return false;
    }
  }
  return true;
}

bool Import::incomplete(const std::vector<std::string_view>& cells) const {
  if (groupAt_ >= 0 && isMissingCell(cells[static_cast<size_t>(groupAt_)])) return true;
  return std::any_of(variables_.begin(), variables_.end(), [&](size_t c) { return isMissingCell(cells[c]); });
}

bool Import::readGroup(const TableSource& source, const std::vector<std::string_view>& cells) {
  group_ = 1;
  if (groupAt_ < 0) return true;
  const std::string_view cell = cells[static_cast<size_t>(groupAt_)];
  if (isMissingCell(cell)) return refuse(source, groupAt_, "the group is missing (" + quoted(cell) + ")" + kDropHint);
  group_ = groups_.groupOf(cell);
  if (group_ == 0) {
    outcome_.refusal = "the file changed while it was read";
    return false;
  }
  return true;
}

bool Import::readValues(const TableSource& source, const std::vector<std::string_view>& cells, bool counting) {
  values_.resize(variables_.size());
  for (size_t v = 0; v < variables_.size(); ++v) {
    const std::string_view cell = cells[variables_[v]];
    const int column = static_cast<int>(variables_[v]);
    DecimalView* const n = &values_[v];
    if (!viewDecimal(cell, *n)) {
      if (isMissingCell(cell)) return refuse(source, column, "the value is missing (" + quoted(cell) + ")" + kDropHint);
      return refuse(source, column,
                    quoted(cell) +
                        " is not a number; use --group to read labels as groups, or --columns to leave "
                        "the column out");
    }
    if (beyondKovRange(*n))
      return refuse(source, column,
                    quoted(cell) +
                        " is beyond the largest number KOV holds (1.701412E+38); scale the column, or "
                        "leave it out with --columns");
    if (counting && n->significantDigits() > kMostSevenDigits && longValues_++ == 0)
      firstLongValue_ = "row " + std::to_string(source.shownRowNumber()) + ", column " + std::to_string(column + 1);
  }
  return true;
}

void Import::firstFault(long row) {
  const std::string found = outcome_.refusal;
  std::unique_ptr<TableSource> source = open_();
  std::vector<std::string_view> cells;
  while (source->nextRowViews(cells) && source->shownRowNumber() < row) {
    if (options_.dropIncomplete && incomplete(cells)) continue;
    if (!readValues(*source, cells, false)) return;
  }
  outcome_.refusal = found;
}

bool Import::countGroups(TableSource& source) {
  std::vector<int> wanted;
  if (groupAt_ >= 0) wanted.push_back(groupAt_);
  if (options_.dropIncomplete)
    for (size_t c : variables_) wanted.push_back(static_cast<int>(c));
  source.readOnly(wanted);
  std::vector<std::string_view> cells;
  while (source.nextRowViews(cells)) {
    if (options_.dropIncomplete && incomplete(cells)) {
      if (dropped_++ < static_cast<long>(kRowsNamed))
        droppedRows_ += (dropped_ > 1 ? ", " : "") + std::to_string(source.shownRowNumber());
      else if (dropped_ == static_cast<long>(kRowsNamed) + 1) droppedRows_ += ", ...";
      continue;
    }
    ++subjects_;
    if (groupAt_ < 0) continue;
    const std::string_view cell = cells[static_cast<size_t>(groupAt_)];
    if (isMissingCell(cell)) {
      refuse(source, groupAt_, "the group is missing (" + quoted(cell) + ")" + kDropHint);
      firstFault(source.shownRowNumber());
      return false;
    }
    if (!groups_.addRepeated(cell) && !groups_.add(cell, source.shownRowNumber(), groupAt_ + 1)) {
      outcome_.refusal = namePlace(static_cast<size_t>(groupAt_)) + "the group column " +
                         quoted(names_[static_cast<size_t>(groupAt_)]) + " holds more than " +
                         std::to_string(GroupLabels::kMostCounted) +
                         " different labels, more than the 10 groups KOV holds";
      return false;
    }
  }
  if (!sourceFault(source)) {
    firstFault(source.shownRowNumber());
    return false;
  }
  if (subjects_ == 0) {
    outcome_.refusal = dropped_ > 0 ? "every row has a missing value" : "row 2: no subjects below the names";
    return false;
  }
  if (groupAt_ < 0) {
    groupSizes_[1] = subjects_;
    return true;
  }
  outcome_.refusal =
      groups_.decide(source.valueLabels(groupAt_), options_.groupOrderSorted, names_[static_cast<size_t>(groupAt_)]);
  if (!outcome_.refusal.empty()) {
    outcome_.refusal = namePlace(static_cast<size_t>(groupAt_)) + outcome_.refusal;
    firstFault(groups_.firstBadRow());
    return false;
  }
  groupCount_ = groups_.groupCount();
  for (int g = 1; g <= groupCount_; ++g) groupSizes_[static_cast<size_t>(g)] = groups_.sizeOf(g);
  inGroupOrder_ = groups_.inGroupOrder();
  return true;
}

void Import::writeHeaderAndNames(Writer& out) const {
  // Each count as the general number form writes a whole number (a blank
  // for the sign, the digits, a blank), all its digits however many.
  std::string t;
  auto count = [&](long n) { t += " " + std::to_string(n) + " "; };
  count(static_cast<long>(variables_.size()));
  count(subjects_);
  count(groupCount_);
  for (int g = 1; g <= groupCount_; ++g) count(groupSizes_[static_cast<size_t>(g)]);
  t += "\r\n";
  for (const std::string& name : kovNames_) t += nameAsWritten(name).value_or(name) + "\r\n";
  out.append(t);
}

void Import::writeValues(Writer& out) const {
  size_t most = 2;  // the line end
  for (const DecimalView& n : values_) most += 1 + n.mostTextBytes();
  char* p = out.room(most);
  for (const DecimalView& n : values_) {
    *p++ = ' ';
    p = writeDecimalText(p, n);
  }
  *p++ = '\r';
  *p++ = '\n';
  out.wrote(p);
  out.maybeFlush();
}

bool Import::writePass(Writer& out, int only, bool first, std::array<long, DataSet::kMaxGroups + 1>& written) {
  std::unique_ptr<TableSource> source = open_();
  std::vector<std::string_view> cells;
  while (source->nextRowViews(cells)) {
    if (options_.dropIncomplete && incomplete(cells)) continue;
    if (!readGroup(*source, cells)) return false;
    const bool writing = only == 0 || group_ == only;
    if ((first || writing) && !readValues(*source, cells, first)) return false;
    if (!writing) continue;
    if (++written[static_cast<size_t>(group_)] > groupSizes_[static_cast<size_t>(group_)]) break;
    writeValues(out);
  }
  if (!sourceFault(*source)) return false;
  for (int g = 1; g <= groupCount_; ++g)
    if ((only == 0 || g == only) && written[static_cast<size_t>(g)] != groupSizes_[static_cast<size_t>(g)]) {
      outcome_.refusal = "the file changed while it was read";
      return false;
    }
  return true;
}

void Import::addNotes(const std::string& outName) {
  std::vector<std::string>& notes = outcome_.notes;
  if (rowNames_) notes.push_back("column 1 has no name: read as row names and left out (--keep-first-column keeps it)");
  if (!groups_.mappingLine().empty()) notes.push_back(groups_.mappingLine());
  notes.insert(notes.end(), dictionaryNotes_.begin(), dictionaryNotes_.end());
  if (dropped_ > 0)
    notes.push_back(std::to_string(dropped_) + (dropped_ == 1 ? " row" : " rows") +
                    " with a missing value left out (--drop-incomplete): " + (dropped_ == 1 ? "row " : "rows ") +
                    droppedRows_);
  if (longValues_ > 0)
    notes.push_back(std::to_string(longValues_) + (longValues_ == 1 ? " value has" : " values have") +
                    " more than 7 significant digits (the first: " + firstLongValue_ +
                    "); the data file holds every digit, KOV's own analyses hold 7 significant digits, "
                    "the analysis of variance reads them all");
  if (subjects_ > DataSet::kMaxSubjects)
    notes.push_back(std::to_string(subjects_) + " subjects: the data menu loads at most 200 subjects; kov --anova " +
                    outName + " reads the file whole");
}

ImportOutcome Import::run(OutputFile& file, const std::string& outName) {
  {
    // The first reading counts the subjects of each group; the values are
    // checked as they are written.
    std::unique_ptr<TableSource> source = open_();
    if (!source->fault().empty()) return {source->fault(), {}};
    if (!chooseColumns(*source) || !countGroups(*source)) return outcome_;
  }
  Writer out(file);
  std::array<long, DataSet::kMaxGroups + 1> written{};
  writeHeaderAndNames(out);
  if (inGroupOrder_) {
    if (!writePass(out, 0, true, written)) return outcome_;
  } else {
    bool first = true;
    for (int g = 1; g <= groupCount_; ++g) {
      if (groupSizes_[static_cast<size_t>(g)] == 0) continue;
      if (!writePass(out, g, first, written)) return outcome_;
      first = false;
    }
  }
  out.append("\x1A");
  out.flush();
  addNotes(outName);
  return outcome_;
}

}  // namespace

ImportOutcome importTable(const TableOpener& open, OutputFile& out, const std::string& outName,
                          const ImportOptions& options) {
  return Import(open, options).run(out, outName);
}

}  // namespace kov
