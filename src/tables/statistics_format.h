#pragma once
// The statistics packages' own files KOV exchanges data with, told by the
// name's ending as their programs name them.
#include <optional>
#include <string>
#include <string_view>

namespace kov {

enum class StatisticsFormat {
  spss,          // .sav, and .zsav (the same file with its data compressed)
  spssPortable,  // .por
  stata,         // .dta
  sas,           // .sas7bdat
  sasTransport,  // .xpt
};

// The format a file name's ending names (in any case), nothing for another.
std::optional<StatisticsFormat> statisticsFormatOf(std::string_view fileName);

// Whether KOV writes that format (SPSS .sav and Stata .dta).
bool canWriteStatisticsFormat(StatisticsFormat format);

// The package's name for messages: "SPSS", "Stata", "SAS".
const char* statisticsPackageName(StatisticsFormat format);

// The kind of file, for messages: "an SPSS file", "a Stata file".
std::string statisticsFileKind(StatisticsFormat format);

}  // namespace kov
