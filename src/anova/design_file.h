#pragma once
// The file the front end analyses, read in full: a data file (its header,
// its names and every digit of its values, however many subjects it holds)
// or a CSV table (a row of names, a row per subject, a group column when one
// is named). The file is checked whole when it is opened; each analysis
// then reads again only the variables its design takes.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "anova/design_data.h"

namespace kov {
struct Session;
struct CsvTable;

namespace anova {

struct DesignFile {
  std::string name;
  std::vector<std::string> variableNames;  // [v - 1]: variable v
  std::vector<int> groupSizes;             // as the file gives them (one group: all subjects)
  long long subjects = 0;
  std::string delimiter = " ";  // a data file's separator of values besides the blank
  // A CSV file's table (it is held whole), its columns of the variables and
  // of the group; the subjects' groups from 0, in the table's order.
  std::shared_ptr<const CsvTable> table;
  std::vector<size_t> columns;
  std::vector<int> groupOfRow;  // [r]: -1 for a blank row or the names' row
  std::vector<size_t> csvRows;  // the table rows of the subjects, in order
  // What is wrong with the group sizes (they do not add up), or empty.
  std::string groupSizesProblem;
  // The groups as the cells of crossed factors, when the command line gives
  // their levels (the factorial design then does not ask for them).
  std::vector<int> factorLevels;
};

// What the file named is, by its content: a hand-off file names the data
// file (its second line), anything else is analysed itself.
enum class FileKind { handOff, dataFile, csv, missing };
FileKind kindOfFile(Session& session, const std::string& name);

// The hand-off file's second line; empty when there is none.
std::string dataFileNamedIn(Session& session, const std::string& handOffFile);

// Opens and checks a data file or CSV file; nothing, with `problem` saying
// why in a sentence, when it cannot be analysed. `groupColumn` names a CSV
// file's group column.
std::optional<DesignFile> openDesignFile(Session& session, const std::string& name, const std::string& delimiter,
                                         const std::optional<std::string>& groupColumn, std::string& problem);

// Each subject's values of `variables` (numbers from 1) in turn, with the
// subject's group (from 0; 0 for every subject without `byGroup`). False,
// with `problem` set, when the file no longer holds them.
using SubjectVisitor = std::function<void(int group, std::span<const ExactDecimal> values)>;
bool forEachSubject(Session& session, const DesignFile& file, const std::vector<int>& variables, bool byGroup,
                    const SubjectVisitor& visit, std::string& problem);

// The values of `variables` subject by subject, in the file's groups or,
// without `byGroup`, all in one. Nothing, with `problem` set, when the file
// no longer holds them.
std::optional<DesignData> readDesign(Session& session, const DesignFile& file, const std::vector<int>& variables,
                                     bool byGroup, std::string& problem);

}  // namespace anova
}  // namespace kov
