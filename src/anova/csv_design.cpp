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

// The variables: every column of the names' row but the group's (or the
// factors').
bool readVariableNames(DesignFile& f, const std::vector<std::string>& names, const std::vector<size_t>& groupsAt,
                       std::string& problem) {
  for (size_t c = 0; c < names.size(); ++c) {
    if (std::find(groupsAt.begin(), groupsAt.end(), c) != groupsAt.end()) continue;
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

// The names of the group column, or of the factor columns A,B.
std::vector<std::string> groupColumnNames(const std::string& option) {
  std::vector<std::string> names;
  for (size_t from = 0;;) {
    const size_t comma = option.find(',', from);
    names.push_back(option.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return names;
    from = comma + 1;
  }
}

// A factor's labels as its levels: in the order of their values when all
// are numbers (1, 2, 10), as they first appear otherwise.
void orderLevels(std::vector<std::string>& labels, char delimiter) {
  std::vector<Exact> values;
  for (const std::string& label : labels) {
    const std::optional<ExactDecimal> v = cellNumber(label, delimiter);
    if (!v) return;
    values.push_back(exactOf(*v));
  }
  std::vector<size_t> order(labels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<std::string> sorted;
  for (size_t i : order) sorted.push_back(labels[i]);
  labels = std::move(sorted);
}

// The groups as the cells of the factor columns: each row (not blank) gets
// the cell of its factors' levels, the last factor's changing fastest; the
// number of cells, or nothing.
std::optional<int> readFactorCells(DesignFile& f, const std::vector<size_t>& factorsAt,
                                   const std::vector<std::string>& names, std::string& problem) {
  const CsvTable& table = *f.table;
  std::vector<std::vector<std::string>> labels(factorsAt.size());
  for (size_t i = 0; i < factorsAt.size(); ++i) {
    const size_t c = factorsAt[i];
    for (size_t r = 0; r < table.rows.size(); ++r) {
      if (f.groupOfRow[r] < 0) continue;
      const std::string label = trimmed(table.rows[r][c]);
      if (label.empty()) {
        problem = "File " + f.name + ", " + cellAt(r, c) + ": the factor " + trimmed(names[c]) + " has no level here.";
        return std::nullopt;
      }
      if (std::find(labels[i].begin(), labels[i].end(), label) == labels[i].end()) labels[i].push_back(label);
    }
    orderLevels(labels[i], table.delimiter);
    if (labels[i].size() < 2 || static_cast<int>(labels[i].size()) > DataSet::kMaxGroups) {
      problem = "File " + f.name + ": the factor " + trimmed(names[c]) + " has " + std::to_string(labels[i].size()) +
                " level" + (labels[i].size() == 1 ? "" : "s") + "; a factor takes 2 to " +
                std::to_string(DataSet::kMaxGroups) + ".";
      return std::nullopt;
    }
  }
  int cells = 1;
  for (const auto& l : labels) cells *= static_cast<int>(l.size());
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (f.groupOfRow[r] < 0) continue;
    int cell = 0;
    for (size_t i = 0; i < factorsAt.size(); ++i) {
      const std::string label = trimmed(table.rows[r][factorsAt[i]]);
      cell = cell * static_cast<int>(labels[i].size()) +
             static_cast<int>(std::find(labels[i].begin(), labels[i].end(), label) - labels[i].begin());
    }
    f.groupOfRow[r] = cell;
  }
  for (size_t i = 0; i < factorsAt.size(); ++i) {
    f.factorNames.push_back(utf8ToCp437(trimmed(names[factorsAt[i]])));
    f.factorLevels.push_back(static_cast<int>(labels[i].size()));
    f.levelLabels.emplace_back();
    for (const std::string& label : labels[i]) f.levelLabels.back().push_back(utf8ToCp437(label));
  }
  return cells;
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
  // One group column, or two or more factor columns (--group A,B).
  std::vector<size_t> groupsAt;
  for (const std::string& column : groupColumn ? groupColumnNames(*groupColumn) : std::vector<std::string>{}) {
    auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return trimmed(n) == column; });
    if (it == names.end()) {
      problem = "File " + name + " has no column named ";
      problem += column + ".";
      return std::nullopt;
    }
    groupsAt.push_back(static_cast<size_t>(it - names.begin()));
  }
  const bool factors = groupsAt.size() > 1;
  if (!readVariableNames(f, names, groupsAt, problem)) return std::nullopt;
  std::optional<int> groups = readRowGroups(
      f, namesRow, groupsAt.size() == 1 ? std::optional<size_t>(groupsAt.front()) : std::nullopt, problem);
  if (groups && factors) groups = readFactorCells(f, groupsAt, names, problem);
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
