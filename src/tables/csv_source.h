#pragma once
// A CSV file as a table read row by row: the names from its first record,
// then one row a record, blank records passed over.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/csv_reader.h"
#include "tables/table_source.h"

namespace kov {

class CsvSource final : public TableSource {
 public:
  // Reads the names at once; when there are none (an empty file, a first
  // line that is empty) or they cannot be read, fault() says so and
  // nextRow() gives nothing. Disk failures are raised at `place`.
  CsvSource(std::unique_ptr<InputFile> file, int place);

  const std::vector<std::string>& columnNames() const override { return names_; }
  // Each cell without the blanks and tabs at its ends; with the semicolon
  // as delimiter a number written with a decimal comma ("0,5") comes with a
  // point. A record with another number of fields than the names is a
  // fault at its first missing or extra field.
  bool nextRow(std::vector<std::string>& cells) override;
  bool nextRowViews(std::vector<std::string_view>& cells) override;
  void readOnly(const std::vector<int>& columns) override;
  long rowNumber() const override { return reader_.record() - 1; }
  long shownRowNumber() const override { return reader_.record(); }
  std::string fault() const override { return fault_; }

  char delimiter() const { return reader_.delimiter(); }

 private:
  std::unique_ptr<InputFile> file_;
  CsvRecordReader reader_;
  std::vector<std::string> names_;
  std::string fault_;
  std::optional<std::vector<int>> read_;  // the columns readOnly() asked for; nothing: all
  std::vector<std::string_view> views_;   // nextRow()'s row
  std::vector<std::string> withPoint_;    // [column]: a decimal comma's number, written with the point
};

}  // namespace kov
