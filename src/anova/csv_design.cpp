#include "anova/csv_design.h"

#include <algorithm>
#include <cmath>

#include "anova/design_input.h"
#include "dataset/data_set.h"
#include "platform/cp437.h"
#include "tables/csv_reader.h"

namespace kov::anova {
namespace {

// A CSV cell as a number, every digit: a sign, digits with one point, an
// exponent, nothing else (with the semicolon as delimiter the decimal comma
// of such locales too).
std::optional<ExactDecimal> cellNumber(std::string_view cell, char delimiter) {
  std::string t = trimmed(cell);
  if (delimiter == ';' && t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1)
    std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty() || t.find_first_of(" \t\n&") != std::string::npos) return std::nullopt;
  bool found = false;
  size_t end = 0;
  ExactDecimal d = decimalFromText(t, &found, &end);
  if (!found || end != t.size() || outOfRange(t)) return std::nullopt;
  return d;
}

std::string cellAt(size_t row, size_t column) {
  return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

std::string readWhole(DataFileReader& reader) {
  std::string text;
  while (!reader.appendWhile([](uint8_t) { return true; }, text, SIZE_MAX, at::csvText)) {
  }
  return text;
}

bool isBlank(const std::vector<std::string>& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& c) { return trimmed(c).empty(); });
}

// The variables: every column of the names' row but the group's.
bool readVariableNames(DesignFile& f, const std::vector<std::string>& names, std::optional<size_t> groupAt,
                       std::string& problem) {
  for (size_t c = 0; c < names.size(); ++c) {
    if (groupAt && c == *groupAt) continue;
    f.columns.push_back(c);
    f.variableNames.push_back(utf8ToCp437(trimmed(names[c])));
  }
  if (f.variableNames.empty()) {
    problem = "File " + f.name + " has no variables.";
    return false;
  }
  if (static_cast<int>(f.variableNames.size()) > DataSet::kMaxVariables) {
    problem = "File " + f.name + " has " + std::to_string(f.variableNames.size()) +
              " variables; the front end takes at most " + std::to_string(DataSet::kMaxVariables) + ".";
    return false;
  }
  return true;
}

// Each row below the names checked and given its group (0 without a group
// column; -1 for a blank row); the number of groups, or nothing.
std::optional<int> readRowGroups(DesignFile& f, size_t namesRow, std::optional<size_t> groupAt, std::string& problem) {
  const CsvTable& table = *f.table;
  const std::vector<std::string>& names = table.rows[namesRow];
  int groups = 1;
  f.groupOfRow.assign(table.rows.size(), -1);
  for (size_t r = namesRow + 1; r < table.rows.size(); ++r) {
    const std::vector<std::string>& row = table.rows[r];
    if (isBlank(row)) continue;
    if (row.size() != names.size()) {
      problem = "File " + f.name + ", row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) +
                " columns, the names' row " + std::to_string(names.size()) + ".";
      return std::nullopt;
    }
    int group = 0;
    if (groupAt) {
      std::optional<ExactDecimal> g = cellNumber(row[*groupAt], table.delimiter);
      const double v = g ? g->approx : 0;
      if (!g || v != std::floor(v) || v < 1 || v > DataSet::kMaxGroups) {
        problem = "File " + f.name + ", " + cellAt(r, *groupAt) + ": \"" + row[*groupAt] +
                  "\" is not a group number 1 to 10.";
        return std::nullopt;
      }
      group = static_cast<int>(v) - 1;
      groups = std::max(groups, group + 1);
    }
    for (size_t c : f.columns)
      if (!cellNumber(row[c], table.delimiter)) {
        problem = "File " + f.name + ", " + cellAt(r, c) + ": \"" + row[c] + "\" is not a number.";
        return std::nullopt;
      }
    f.groupOfRow[r] = group;
  }
  return groups;
}

// The subjects in the order of their groups, the table's order within each.
void orderByGroup(DesignFile& f, int groups) {
  f.groupSizes.assign(static_cast<size_t>(groups), 0);
  for (int g = 0; g < groups; ++g)
    for (size_t r = 0; r < f.table->rows.size(); ++r)
      if (f.groupOfRow[r] == g) {
        f.csvRows.push_back(r);
        ++f.groupSizes[static_cast<size_t>(g)];
      }
  f.subjects = static_cast<long long>(f.csvRows.size());
}

}  // namespace

std::optional<DesignFile> openCsvFile(Session& s, const std::string& name,
                                      const std::optional<std::string>& groupColumn, std::string& problem) {
  std::optional<OpenFile> file = openFile(s, name, at::openData);
  if (!file) {
    problem = "File " + name + " not found.";
    return std::nullopt;
  }
  CsvFault fault;
  std::optional<CsvTable> parsed = parseCsv(readWhole(*file->reader), fault);
  if (!parsed) {
    problem = "File " + name + ", " +
              cellAt(static_cast<size_t>(fault.row - 1), static_cast<size_t>(std::max(fault.column, 1) - 1)) + ": " +
              fault.what + ".";
    return std::nullopt;
  }
  DesignFile f;
  f.name = name;
  f.table = std::make_shared<const CsvTable>(std::move(*parsed));
  const std::vector<std::vector<std::string>>& rows = f.table->rows;
  size_t namesRow = 0;
  while (namesRow < rows.size() && isBlank(rows[namesRow])) ++namesRow;
  if (namesRow == rows.size()) {
    problem = "File " + name + " is empty.";
    return std::nullopt;
  }
  const std::vector<std::string>& names = rows[namesRow];
  std::optional<size_t> groupAt;
  if (groupColumn) {
    auto it =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return trimmed(n) == *groupColumn; });
    if (it == names.end()) {
      problem = "File " + name + " has no column named " + *groupColumn + ".";
      return std::nullopt;
    }
    groupAt = static_cast<size_t>(it - names.begin());
  }
  if (!readVariableNames(f, names, groupAt, problem)) return std::nullopt;
  const std::optional<int> groups = readRowGroups(f, namesRow, groupAt, problem);
  if (!groups) return std::nullopt;
  orderByGroup(f, *groups);
  if (f.subjects == 0) {
    problem = "File " + name + " has no subjects below the names.";
    return std::nullopt;
  }
  return f;
}

void visitCsvSubjects(const DesignFile& f, const std::vector<int>& variables, bool byGroup,
                      const SubjectVisitor& visit) {
  std::vector<ExactDecimal> subject(variables.size());
  GroupCounter group(f.groupSizes, byGroup);
  for (size_t r : f.csvRows) {
    const std::vector<std::string>& row = f.table->rows[r];
    for (size_t t = 0; t < variables.size(); ++t)
      subject[t] = *cellNumber(row[f.columns[static_cast<size_t>(variables[t] - 1)]], f.table->delimiter);
    visit(group.next(), subject);
  }
}

}  // namespace kov::anova
