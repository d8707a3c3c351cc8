#pragma once
// The data menu's load of a table made elsewhere, a CSV file or a
// statistics package's file: read by the import's rules into the data set,
// within its capacity, and remembered under the file's name with .DAT.
#include <optional>
#include <string>
#include <string_view>

#include "tables/statistics_format.h"

namespace kov {

struct Session;

// Whether a file's first bytes (those at hand) are a table of values made
// elsewhere rather than a data file: a statistics package's file (its format
// given), or text whose first line holds the comma, the semicolon or the tab
// of a CSV file and no other control character.
struct TableKind {
  std::optional<StatisticsFormat> statistics;  // nothing: a CSV file
};
std::optional<TableKind> tableKindOf(std::string_view firstBytes);

// The name a table is remembered by for a later save: its name with .DAT
// in place of its ending (scores.csv: scores.DAT); empty when that is the
// table's own name, which a save must never write a data file over.
std::string dataFileNameFor(const std::string& tableName);

// The line for a file beyond the data set's capacity: the limit it passes
// ("200 subjects") and the way that reads it whole.
std::string overLimitLine(const std::string& limit, const std::string& name);

enum class TableLoadOutcome {
  loaded,   // the data set holds the table
  refused,  // the screen said why; nothing in memory changed
  left,     // Q at the question of the group column
};

// Asks which column holds the groups and loads the table `name` of that
// kind, saying what happens on the screen. Disk failures are raised at
// `place`.
TableLoadOutcome loadTable(Session& session, const std::string& name, const TableKind& kind, int place);

// The table the data set was loaded from, while the data set is still as
// that load left it; null when it was loaded from no table or has changed.
struct LoadedTable;
const LoadedTable* unchangedLoadedTable(const Session& session);

}  // namespace kov
