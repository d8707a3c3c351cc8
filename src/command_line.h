#pragma once
// The command line of kov (a contract: tests and tools depend on it).
#include <optional>
#include <string>
#include <vector>

#include "program/report_request.h"

namespace kov {

struct CommandLine {
  std::optional<std::string> keysPath;  // "-" = standard input
  std::string screensPath;
  bool colours = false;
  std::string ansiPath;
  std::string printerTarget = "KOV.PRN";
  bool printerRaw = false;  // a command target gets the PC's own bytes
  std::string graphicsMode = "auto";
  int pngScale = 1;  // Ctrl+P pictures this many times 320x200 (1 to 8)
  // --anova: the analysis-of-variance front end alone, on this hand-off file.
  std::optional<std::string> anovaHandOffFile;
  // --factors 2x3 with --anova: the groups are the cells of these factors.
  std::vector<int> factorLevels;
  bool help = false;
  bool helpAll = false;  // --help all
  bool version = false;
  // --import DATA.csv OUT.DAT [--group COLUMN] and --export IN.DAT OUT.csv:
  // the two files, in the order given; run alone, with no screen.
  std::vector<std::string> importFiles, exportFiles;
  std::optional<std::string> groupColumn;
  // The import's choices (--group-order sorted, --columns A,B,C,
  // --keep-first-column, --drop-incomplete) and the export's (--group-labels).
  bool groupOrderSorted = false;
  std::vector<std::string> columns;
  bool keepFirstColumn = false;
  bool dropIncomplete = false;
  bool groupLabels = false;
  // --report ANALYSIS FILE and its options; run alone, with no screen. The
  // import's choices above are copied into its request.
  std::optional<ReportRequest> report;
  std::vector<std::string> importOptionsGiven;  // the import's options, as given, for --report's checks
};

// Returns the parsed line, or nothing with `error` set.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
// --help: the commands users need first; --help all: every option.
extern const char* const kUsage;
extern const char* const kUsageAll;

}  // namespace kov
