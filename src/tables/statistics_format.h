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

// The format a file's first bytes show (at least its first 1 KB, or the
// whole file when it is shorter), by the marks each format begins with;
// nothing for any other file. A file handed over under another name (a
// .sav saved as "data.bin") is read as what it is.
std::optional<StatisticsFormat> statisticsFormatOfContent(std::string_view firstBytes);
inline constexpr size_t kContentMarkBytes = 1024;

// Whether KOV writes that format (SPSS .sav and Stata .dta).
bool canWriteStatisticsFormat(StatisticsFormat format);

// The package's name for messages: "SPSS", "Stata", "SAS".
const char* statisticsPackageName(StatisticsFormat format);

// The kind of file, for messages: "an SPSS file", "a Stata file".
std::string statisticsFileKind(StatisticsFormat format);

}  // namespace kov
