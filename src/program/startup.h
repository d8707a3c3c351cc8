#pragma once
// Start-up and the main menu. The orderly end, exitProgram, lives in
// shell/program_end.h, so that the hand-off below ends the program the same way.
#include <optional>
#include <string>
#include <vector>

#include "dataset/table_import.h"

namespace kov {
struct Session;
struct ProgramSession;

// The program's entry: runs the start-up from the monitor question and the
// main menu, and the restarts the error recovery asks for. Returns only by exception
// (ProgramEnd, FatalEnd) or when the key stream of a scripted run ends.
void startProgram(ProgramSession& session);

// The analysis-of-variance front end alone (kov --anova): the monitor
// question, then the front end on `file`; ends when it is left.
// `file` is a hand-off file, a data file, a CSV or statistics file (read
// with the import's `options`; its groups the cells of factors of
// `factorLevels` when there are any).
void startAnovaFrontEnd(Session& session, const std::string& file, const ImportOptions& options = {},
                        const std::vector<int>& factorLevels = {});

void chooseColours(Session& session);
void mainMenu(ProgramSession& session);
}  // namespace kov
