#include "tables/statistics_format.h"

#include <cctype>
#include <string>

namespace kov {

std::optional<StatisticsFormat> statisticsFormatOf(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ending;
  for (char c : fileName.substr(dot + 1)) ending += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ending == "sav" || ending == "zsav") return StatisticsFormat::spss;
  if (ending == "por") return StatisticsFormat::spssPortable;
  if (ending == "dta") return StatisticsFormat::stata;
  if (ending == "sas7bdat") return StatisticsFormat::sas;
  if (ending == "xpt") return StatisticsFormat::sasTransport;
  return std::nullopt;
}

bool canWriteStatisticsFormat(StatisticsFormat format) {
  return format == StatisticsFormat::spss || format == StatisticsFormat::stata;
}

const char* statisticsPackageName(StatisticsFormat format) {
  switch (format) {
    case StatisticsFormat::spss:
    case StatisticsFormat::spssPortable: return "SPSS";
    case StatisticsFormat::stata: return "Stata";
    case StatisticsFormat::sas:
    case StatisticsFormat::sasTransport: return "SAS";
  }
  return "";
}

std::string statisticsFileKind(StatisticsFormat format) {
  return std::string(format == StatisticsFormat::spss || format == StatisticsFormat::spssPortable ? "an " : "a ") +
         statisticsPackageName(format) + " file";
}

}  // namespace kov
