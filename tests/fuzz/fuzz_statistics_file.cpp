// An SPSS, Stata or SAS file of any bytes: it is read whole or refused
// before its first row, and a table read gives every row one cell per
// column, numbered one after another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tables/statistics_file_source.h"

using namespace kov;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the format, as the name's ending would.
  const StatisticsFormat formats[] = {StatisticsFormat::spss, StatisticsFormat::spssPortable, StatisticsFormat::stata,
                                      StatisticsFormat::sas, StatisticsFormat::sasTransport};
  const StatisticsFormat format = formats[data[0] % 5];
  std::unique_ptr<TableSource> source =
      statisticsFileSource(std::string(reinterpret_cast<const char*>(data + 1), size - 1), format);
  const bool failedAtOnce = !source->fault().empty();
  const size_t columns = source->columnNames().size();
  for (size_t c = 0; c < columns; ++c) {
    source->valueLabels(static_cast<int>(c));
    source->isStringColumn(static_cast<int>(c));
  }
  std::vector<std::string> cells;
  long rows = 0;
  while (source->nextRow(cells)) {
    fuzz::check(!failedAtOnce, "a file refused at once gives no row");
    fuzz::check(cells.size() == columns, "a row has a cell for each column");
    fuzz::check(source->rowNumber() == ++rows, "rows are numbered one after another");
  }
  fuzz::check(rows == 0 || source->fault().empty(), "a fault comes before the first row or never");
  return 0;
}
