#pragma once
// A table read one row at a time: the one view every client has of a table
// from outside (--import, the front end, the data menu's load), a CSV file
// or a statistics package's file (SPSS, Stata, SAS), so every option (the
// group column, the chosen columns, the missing values) means the same
// whatever wrote the file, and no input is held whole in memory.
//
// What a client gets: the column names; each row's cells as exact decimal
// text (viewDecimal in tables/decimal_number.h reads it digit for digit),
// a missing cell marked as isMissingCell() below says; a group column's
// cells made groups 1..k with their labels by GroupLabels
// (tables/group_labels.h); a column found by name with findColumn
// (tables/column_names.h); and what the file keeps beside its cells
// (value labels, variable labels, user-missing codes).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

// The cells a missing value stands as: empty, "NA" (R) and "." (SAS, Stata).
// Inline: every reading of a large table asks it of millions of cells.
inline bool isMissingCell(std::string_view cell) { return cell.empty() || cell == "NA" || cell == "."; }

class TableSource {
 public:
  virtual ~TableSource() = default;

  // The columns' names as the file gives them (UTF-8), first to last.
  virtual const std::vector<std::string>& columnNames() const = 0;

  // The next row's cells, one per column, as text: a number in the shortest
  // decimal form that reads back as the file's value, a string as it stands,
  // a missing value (a format's own, or an empty cell) as "" (a CSV file's
  // "NA" and "." come as they stand: a label column may hold them, and the
  // import takes them as missing wherever a value is read). False at the end
  // of the table, or on a fault, which `fault()` then names.
  virtual bool nextRow(std::vector<std::string>& cells) = 0;

  // Before the first nextRow(): only the cells of `columns` will be looked
  // at, so a source may leave the other cells as they were and save the
  // work (the import's first reading wants only the group column). The
  // default gives every cell.
  virtual void readOnly(const std::vector<int>& /*columns*/) {}

  // The next row as views of its cells, valid until the next call: a
  // source that holds the row's bytes itself (a CSV file's buffer) gives
  // them without copying each cell, which is most of the work on a large
  // file. The default views the cells nextRow() gives.
  virtual bool nextRowViews(std::vector<std::string_view>& cells) {
    if (!nextRow(viewed_)) return false;
    cells.assign(viewed_.begin(), viewed_.end());
    return true;
  }

  // The row number the user sees for the row nextRow() last gave (1 = the
  // first row after the names in a CSV file, the first case in a .sav).
  virtual long rowNumber() const = 0;

  // The same row as the program that shows the file numbers it, for
  // messages: a spreadsheet counts the names as row 1, so a CSV file's
  // rows are shown one higher; a case number stands as it is.
  virtual long shownRowNumber() const { return rowNumber(); }

  // Whether the names are the table's first row, as in a CSV file (row 1 of
  // the spreadsheet); a statistics file holds them in its header instead.
  virtual bool namesInFirstRow() const { return true; }

  // What went wrong, empty when nextRow() ended at the end of the table.
  virtual std::string fault() const { return {}; }

  // A column's value labels (value -> label), where the format has them.
  virtual std::map<double, std::string> valueLabels(int /*column*/) const { return {}; }

  // Whether a column holds strings in the file's own typing (false where the
  // format has no types, as in CSV).
  virtual bool isStringColumn(int /*column*/) const { return false; }

  // What a statistics package keeps about a column beyond its cells, where
  // the format has it: the variable's label (its longer description), and
  // the codes it declares missing ("99", "-9 to -1"), whose cells come as
  // missing ones.
  virtual std::string variableLabel(int /*column*/) const { return {}; }
  virtual std::vector<std::string> userMissingCodes(int /*column*/) const { return {}; }

 private:
  std::vector<std::string> viewed_;  // the cells the default nextRowViews() views
};

}  // namespace kov
