#pragma once
// The analysis-of-variance front end: it runs after the hand-off has
// written its file and the package's screen has been cleared (and alone
// with --anova). It reads the data file the hand-off file names (or a data
// file or CSV file given itself), offers the designs and reports each
// analysis.
#include <string>
#include <vector>

#include "dataset/table_import.h"

namespace kov {
struct Session;

// Reads `file`: a hand-off file (its second line names the data file; the
// first, the outside program's control file, is not ours), or a data file or
// CSV or statistics file itself, told apart by their content; asks for a
// name when there is none or the file cannot be analysed, and runs the
// design menu until the user leaves it. `options` are the import's (a
// table's group column and the order of its labels, the columns, the rows
// left out); `factorLevels`, when there are any, make the groups the cells
// of crossed factors for the factorial design. The session's data set and
// variable selection are not touched.
void runAnovaFrontEnd(Session& session, const std::string& file, const ImportOptions& options = {},
                      const std::vector<int>& factorLevels = {});

}  // namespace kov
