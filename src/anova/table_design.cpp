#include "anova/table_design.h"

#include <algorithm>
#include <cctype>

#include "anova/design_input.h"
#include "dataset/data_set.h"
#include "platform/cp437.h"
#include "tables/csv_source.h"
#include "tables/decimal_number.h"
#include "tables/group_labels.h"
#include "tables/statistics_file_source.h"
#include "tables/statistics_format.h"
#include "tables/table_source.h"

namespace kov::anova {
namespace {

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string lower(std::string_view text) {
  std::string l(text);
  std::transform(l.begin(), l.end(), l.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return l;
}

// A column named as the file names it (or, when exactly one column has the
// name in another case, that one: SPSS names know no case), or by its
// number from 1; -1 for none.
int findColumn(const std::vector<std::string>& names, const std::string& nameOrNumber) {
  auto it = std::find(names.begin(), names.end(), nameOrNumber);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  int match = -1;
  for (size_t c = 0; c < names.size(); ++c)
    if (lower(names[c]) == lower(nameOrNumber)) {
      if (match >= 0) return -1;
      match = static_cast<int>(c);
    }
  if (match >= 0) return match;
  if (nameOrNumber.empty() || nameOrNumber.size() > 6 ||
      !std::all_of(nameOrNumber.begin(), nameOrNumber.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  const int number = std::stoi(nameOrNumber);
  return number >= 1 && number <= static_cast<int>(names.size()) ? number - 1 : -1;
}

std::string columnList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t c = 0; c < names.size() && c < 12; ++c) list += (c ? ", " : "") + inQuotes(names[c]);
  return list + (names.size() > 12 ? ", ..." : "");
}

// The rows' checks, the same in both readings.
class RowCheck {
 public:
  explicit RowCheck(const DesignFile& f) : f_(f) {}

  // Whether the row's group cell and every value is there and a number;
  // `problem` says of the first that is not where, and what to do.
  bool complete(const TableSource& source, const std::vector<std::string_view>& cells, std::string& problem) {
    if (f_.groupAt >= 0) {
      const std::string_view group = cells[static_cast<size_t>(f_.groupAt)];
      if (isMissingCell(group))
        return fault(source, f_.groupAt, "the group is missing (" + inQuotes(group) + ")", problem);
    }
    for (size_t c : f_.columns) {
      if (isValue(cells[c], view_)) continue;
      const std::string_view cell = cells[c];
      if (isMissingCell(cell))
        return fault(source, static_cast<int>(c), "the value is missing (" + inQuotes(cell) + ")", problem);
      if (viewDecimal(cell, view_))
        return fault(source, static_cast<int>(c), inQuotes(cell) + " is beyond the range the front end holds", problem);
      return fault(source, static_cast<int>(c), inQuotes(cell) + " is not a number", problem);
    }
    return true;
  }

 private:
  bool fault(const TableSource& source, int column, const std::string& what, std::string& problem) const {
    problem = "File " + f_.name + ", row " + std::to_string(source.shownRowNumber()) + ", column " +
              std::to_string(column + 1) + ": " + what +
              "; --drop-incomplete leaves out the rows with a value that is missing or not a number.";
    return false;
  }
  const DesignFile& f_;
  DecimalView view_;
};

// The file read as a table from its start, each time it is asked for;
// nothing when it is no longer there.
std::function<std::unique_ptr<TableSource>()> tableOpener(Session& s, const std::string& name,
                                                          std::optional<StatisticsFormat> format) {
  return [&s, name, format]() -> std::unique_ptr<TableSource> {
    std::unique_ptr<InputFile> file = openRecoveringFile(s, name, at::openData);
    if (!file) return nullptr;
    if (!format) return std::make_unique<CsvSource>(std::move(file), at::csvText);
    std::string bytes;
    for (std::span<const uint8_t> part; !(part = file->available(at::csvText)).empty();
         file->take(part.size(), at::csvText))
      bytes.append(reinterpret_cast<const char*>(part.data()), part.size());
    return statisticsFileSource(std::move(bytes), *format);
  };
}

std::optional<StatisticsFormat> formatOfContent(Session& s, const std::string& name) {
  std::optional<OpenFile> file = openFile(s, name, at::openData);
  if (!file) return std::nullopt;
  std::string bytes;
  while (bytes.size() < kContentMarkBytes && !file->reader->atEnd(at::firstLine))
    bytes += static_cast<char>(file->reader->readChar(at::firstLine));
  return statisticsFormatOfContent(bytes);
}

// The variables and the group column; false with `problem` set.
bool chooseColumns(DesignFile& f, const TableSource& source, const ImportOptions& options, std::string& problem) {
  const std::vector<std::string>& names = source.columnNames();
  auto refuse = [&](const std::string& why) {
    problem = "File " + f.name + ", " + why + ".";
    return false;
  };
  if (options.groupColumn) {
    f.groupAt = findColumn(names, *options.groupColumn);
    if (f.groupAt < 0)
      return refuse("row 1: no column is named " + inQuotes(*options.groupColumn) + "; the columns are " +
                    columnList(names));
  }
  if (!options.columns.empty()) {
    for (const std::string& item : options.columns) {
      const int c = findColumn(names, item);
      if (c < 0)
        return refuse("--columns: no column is named " + inQuotes(item) + "; the columns are " + columnList(names));
      if (c == f.groupAt) return refuse("--columns: " + inQuotes(item) + " is the group column, which --group reads");
      f.columns.push_back(static_cast<size_t>(c));
    }
  } else {
    for (size_t c = 0; c < names.size(); ++c) {
      if (static_cast<int>(c) == f.groupAt) continue;
      // R's write.csv heads its row names with an empty name.
      if (c == 0 && names.size() > 1 && trimmed(names[0]).empty() && !options.keepFirstColumn) continue;
      f.columns.push_back(c);
    }
  }
  if (f.columns.empty()) return refuse("row 1: no variable beside the group column");
  if (f.columns.size() > static_cast<size_t>(DataSet::kMaxVariables))
    return refuse("row 1: " + std::to_string(f.columns.size()) +
                  " variables; the front end takes at most 10 (--columns chooses them)");
  for (size_t c : f.columns) {
    if (source.isStringColumn(static_cast<int>(c)))
      return refuse("column " + std::to_string(c + 1) + ": " + inQuotes(names[c]) +
                    " is a string variable; use --group to read it as groups, or --columns to leave it out");
    f.variableNames.push_back(utf8ToCp437(trimmed(names[c])));
  }
  return true;
}

std::vector<int> columnsRead(const DesignFile& f) {
  std::vector<int> read(f.columns.begin(), f.columns.end());
  if (f.groupAt >= 0) read.push_back(f.groupAt);
  return read;
}

}  // namespace

std::optional<DesignFile> openTableFile(Session& s, const std::string& name, bool statistics,
                                        const ImportOptions& options, std::string& problem) {
  DesignFile f;
  f.name = name;
  f.dropIncomplete = options.dropIncomplete;
  std::optional<StatisticsFormat> format;
  if (statistics) format = formatOfContent(s, name);
  f.openTable = tableOpener(s, name, format);
  std::unique_ptr<TableSource> source = f.openTable();
  if (!source) {
    problem = "File " + name + " not found.";
    return std::nullopt;
  }
  if (!source->fault().empty()) {
    problem = "File " + name + ", " + source->fault() + ".";
    return std::nullopt;
  }
  if (!chooseColumns(f, *source, options, problem)) return std::nullopt;
  source->readOnly(columnsRead(f));
  f.groups = std::make_shared<GroupLabels>();
  GroupLabels& groups = *f.groups;
  RowCheck check(f);
  std::vector<std::string_view> cells;
  std::string fault;
  long dropped = 0;
  while (source->nextRowViews(cells)) {
    if (!check.complete(*source, cells, fault)) {
      if (!f.dropIncomplete) {
        problem = fault;
        return std::nullopt;
      }
      ++dropped;
      continue;
    }
    ++f.subjects;
    if (f.groupAt < 0) continue;
    const std::string_view cell = cells[static_cast<size_t>(f.groupAt)];
    if (!groups.addRepeated(cell) && !groups.add(cell, source->shownRowNumber(), f.groupAt + 1)) {
      problem = "File " + name + ", column " + std::to_string(f.groupAt + 1) +
                ": the group column holds more different values than the 10 groups the front end takes.";
      return std::nullopt;
    }
  }
  if (!source->fault().empty()) {
    problem = "File " + name + ", " + source->fault() + ".";
    return std::nullopt;
  }
  if (f.subjects == 0) {
    problem =
        "File " + name +
        (dropped > 0 ? " has a value missing or not a number in every row." : " has no subjects below the names.");
    return std::nullopt;
  }
  if (f.groupAt < 0) {
    f.groupSizes = {static_cast<int>(f.subjects)};
    return f;
  }
  const std::string refusal = groups.decide(source->valueLabels(f.groupAt), options.groupOrderSorted,
                                            source->columnNames()[static_cast<size_t>(f.groupAt)]);
  if (!refusal.empty()) {
    problem = "File " + name + ", " + refusal + ".";
    return std::nullopt;
  }
  for (int g = 1; g <= groups.groupCount(); ++g) f.groupSizes.push_back(static_cast<int>(groups.sizeOf(g)));
  const std::string& mapping = groups.mappingLine();
  f.groupNames = utf8ToCp437(mapping.starts_with("group ") ? mapping.substr(6) : mapping);
  return f;
}

bool visitTableSubjects(const DesignFile& f, const std::vector<int>& variables, bool byGroup,
                        const SubjectVisitor& visit, std::string& problem) {
  auto changed = [&] {
    problem = "File " + f.name + " no longer holds the values it held when it was opened.";
    return false;
  };
  std::unique_ptr<TableSource> source = f.openTable();
  const int widest = std::max(static_cast<int>(*std::max_element(f.columns.begin(), f.columns.end())), f.groupAt);
  if (!source || static_cast<int>(source->columnNames().size()) <= widest) return changed();
  std::vector<size_t> chosen;
  for (int v : variables) chosen.push_back(f.columns[static_cast<size_t>(v - 1)]);
  // The rows left out are found by every value, as when the file was opened.
  std::vector<int> reading(chosen.begin(), chosen.end());
  if (f.dropIncomplete) reading = columnsRead(f);
  else if (f.groupAt >= 0) reading.push_back(f.groupAt);
  source->readOnly(reading);
  std::vector<long long> counted(byGroup ? f.groupSizes.size() : 1, 0);
  RowCheck check(f);
  std::vector<std::string_view> cells;
  std::vector<ExactDecimal> subject(variables.size());
  DecimalView view;
  std::string fault;
  long long read = 0;
  while (source->nextRowViews(cells)) {
    if (f.dropIncomplete && !check.complete(*source, cells, fault)) continue;
    int group = 0;
    if (byGroup && f.groupAt >= 0) {
      group = f.groups->groupOf(cells[static_cast<size_t>(f.groupAt)]) - 1;
      if (group < 0) return changed();
    }
    for (size_t t = 0; t < chosen.size(); ++t) {
      if (!isValue(cells[chosen[t]], view)) return changed();
      exactValue(view, subject[t]);
    }
    const long long room = byGroup ? f.groupSizes[static_cast<size_t>(group)] : f.subjects;
    if (++read > f.subjects || counted[static_cast<size_t>(group)]++ == room) return changed();
    visit(group, subject);
  }
  if (!source->fault().empty() || read != f.subjects) return changed();
  return true;
}

}  // namespace kov::anova
