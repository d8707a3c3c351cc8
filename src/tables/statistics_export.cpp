#include "tables/statistics_export.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "tables/data_file_rows.h"
#include "tables/statistics_file_writer.h"

namespace kov {

std::string writeStatisticsTable(DataFileRows& first, DataFileRows& rows, StatisticsFormat format, OutputFile& out,
                                 int place, std::vector<std::string>& notes, bool compressed) {
  std::vector<DisplayPlaces> places(static_cast<size_t>(first.variables()));
  std::vector<std::string> texts;
  while (first.nextSubject(texts))
    for (size_t v = 0; v < texts.size() && v < places.size(); ++v)
      places[v].see(std::strtod(texts[v].c_str(), nullptr));
  if (!first.refusal().empty()) return first.refusal();

  std::vector<std::string> names;
  for (const std::string& name : rows.names()) names.push_back(cp437ToUtf8(name));
  StatisticsFileWriter writer(format, compressed);
  std::string problem = writer.begin(names, places, rows.subjects(), rows.groups(), notes);
  // Each subject's group, from the sizes in order.
  int group = 1;
  long leftInGroup = rows.groupSize(1);
  std::vector<double> values;
  while (problem.empty() && rows.nextSubject(texts)) {
    while (leftInGroup == 0 && group < rows.groups()) leftInGroup = rows.groupSize(++group);
    --leftInGroup;
    values.clear();
    for (const std::string& t : texts) values.push_back(std::strtod(t.c_str(), nullptr));
    problem = writer.row(group, values);
    out.write(writer.takeBytes(), place);
  }
  if (!rows.refusal().empty()) return rows.refusal();
  if (problem.empty()) problem = writer.end();
  out.write(writer.takeBytes(), place);
  return problem;
}

}  // namespace kov
