#include "tables/csv_source.h"

#include <algorithm>

#include "platform/machine.h"
#include "tables/decimal_number.h"

namespace kov {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Called only for a cell with a blank at one end or the other: most cells
// have none and are left unwritten, so that the view the reader stored is
// read back as it was stored.
void trim(std::string_view& cell) {
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
}

// In the locales that save with semicolons the decimal sign is the comma:
// such a number is viewed in `withPoint`, written with the point.
void takeDecimalComma(std::string_view& cell, std::string& withPoint) {
  const size_t comma = cell.find(',');
  if (comma == std::string_view::npos || cell.find(',', comma + 1) != std::string_view::npos ||
      cell.find('.') != std::string_view::npos)
    return;
  withPoint.assign(cell);
  withPoint[comma] = '.';
  if (viewDecimal(withPoint)) cell = withPoint;
}

}  // namespace

CsvSource::CsvSource(std::unique_ptr<InputFile> file, int place) : file_(std::move(file)), reader_(*file_, place) {
  std::optional<size_t> n = reader_.next(names_);
  if (!n) {
    fault_ = reader_.fault() ? located(*reader_.fault()) : "row 1: the first row holds no names";
  } else if (*n == 0) {
    fault_ = "row 1: the first row holds no names";
  }
  names_.resize(fault_.empty() ? *n : 0);
}

void CsvSource::readOnly(const std::vector<int>& columns) {
  read_ = columns;
  reader_.storeOnly(columns);
}

bool CsvSource::nextRow(std::vector<std::string>& cells) {
  if (!nextRowViews(views_)) return false;
  cells.resize(views_.size());
  for (size_t i = 0; i < views_.size(); ++i) cells[i].assign(views_[i]);
  return true;
}

bool CsvSource::nextRowViews(std::vector<std::string_view>& cells) {
  if (!fault_.empty()) return false;
  for (;;) {
    std::optional<size_t> n = reader_.nextViews(cells);
    if (!n) {
      if (reader_.fault()) fault_ = located(*reader_.fault());
      return false;
    }
    if (reader_.blank()) continue;
    if (*n != names_.size()) {
      fault_ =
          located({reader_.record(), static_cast<int>(std::min(*n, names_.size()) + 1),
                   "the row has " + std::to_string(*n) + " columns, the first row " + std::to_string(names_.size())});
      return false;
    }
    if (cells.size() != *n) cells.resize(*n);  // mostly as the row before
    if (withPoint_.size() < *n) withPoint_.resize(*n);
    const bool decimalComma = reader_.delimiter() == ';';
    // Most rows hold no blank or tab: no cell has one to trim.
    const bool trimming = !reader_.bare();
    if (!trimming && !decimalComma) return true;
    auto tidy = [&](size_t c) {
      std::string_view& cell = cells[c];
      if (trimming && !cell.empty() && (isBlank(cell.front()) || isBlank(cell.back()))) trim(cell);
      if (decimalComma) takeDecimalComma(cell, withPoint_[c]);
    };
    if (!read_) {
      for (size_t c = 0; c < *n; ++c) tidy(c);
    } else {
      for (int c : *read_)
        if (static_cast<size_t>(c) < *n) tidy(static_cast<size_t>(c));
    }
    return true;
  }
}

}  // namespace kov
