#include "tables/statistics_format.h"

#include <cctype>
#include <cstring>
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

std::optional<StatisticsFormat> statisticsFormatOfContent(std::string_view b) {
  // SPSS: "$FL2" (and "$FL3" for the compressed .zsav).
  if (b.starts_with("$FL2") || b.starts_with("$FL3")) return StatisticsFormat::spss;
  // Stata 13 on: an XML-like tag; before it the release (102 to 115), the
  // byte order (1 or 2), the file type 1 and a zero.
  if (b.starts_with("<stata_dta>")) return StatisticsFormat::stata;
  if (b.size() >= 4) {
    const auto release = static_cast<unsigned char>(b[0]), order = static_cast<unsigned char>(b[1]);
    if (release >= 102 && release <= 115 && (order == 1 || order == 2) && b[2] == 1 && b[3] == 0)
      return StatisticsFormat::stata;
  }
  // SAS: the 32-byte magic number of a .sas7bdat; a transport file's first
  // header record.
  static constexpr unsigned char kSasMagic[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                                  0,    0xC2, 0xEA, 0x81, 0x60, 0xB3, 0x14, 0x11, 0xCF, 0xBD, 0x92,
                                                  0x08, 0x00, 0x09, 0xC7, 0x31, 0x8C, 0x18, 0x1F, 0x10, 0x11};
  if (b.size() >= 32 && std::memcmp(b.data(), kSasMagic, 32) == 0) return StatisticsFormat::sas;
  if (b.starts_with("HEADER RECORD*******LIB")) return StatisticsFormat::sasTransport;
  // A portable file: its signature after the splash strings and the
  // character table, where the writer's line ends move it a little.
  if (b.substr(0, kContentMarkBytes).find("SPSSPORT") != std::string_view::npos) return StatisticsFormat::spssPortable;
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
