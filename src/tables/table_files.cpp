#include "tables/table_files.h"

#include "platform/machine.h"
#include "tables/csv_source.h"
#include "tables/statistics_file_source.h"

namespace kov {

std::unique_ptr<TableSource> openTableSource(Disk& disk, const std::string& name, int place) {
  if (std::optional<StatisticsFormat> format = statisticsFormatOf(name)) {
    // ReadStat seeks about in the file: it gets the bytes whole.
    std::unique_ptr<InputFile> file = disk.openForReading(name, place);
    std::string bytes;
    for (std::span<const uint8_t> part; !(part = file->available(place)).empty(); file->take(part.size(), place))
      bytes.append(reinterpret_cast<const char*>(part.data()), part.size());
    return statisticsFileSource(std::move(bytes), *format);
  }
  return std::make_unique<CsvSource>(disk.openForReading(name, place), place);
}

}  // namespace kov
