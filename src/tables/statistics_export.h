#pragma once
// A data file as an SPSS .sav or a Stata .dta file, written subject by
// subject as the data file is read.
#include <string>
#include <vector>

#include "tables/statistics_format.h"

namespace kov {

class DataFileRows;
class OutputFile;

// Writes the file to `out` at `place`: `first` is read through for the
// places each variable's display format needs, `rows` (a second reading of
// the same data file) for the values. `notes` gets a line for each name the
// format needed changed. `compressed`: an SPSS file's data compressed, as a
// .zsav holds them. The refusal, empty when all was written.
std::string writeStatisticsTable(DataFileRows& first, DataFileRows& rows, StatisticsFormat format, OutputFile& out,
                                 int place, std::vector<std::string>& notes, bool compressed = false);

}  // namespace kov
