#pragma once
// An SPSS, Stata or SAS file as the import's table, read by ReadStat from
// the file's bytes (the disk hands them over whole: ReadStat seeks about in
// the file, and the files handed to students are small).
#include <memory>
#include <string>

#include "tables/statistics_format.h"
#include "tables/table_source.h"

namespace kov {

// The table the file holds: its variables as the columns, its cases as the
// rows. The dictionary (names, types, value labels) is read at once; the
// cases at the first nextRow(), all of them in one pass (ReadStat pushes
// them), held as numbers and made texts a row at a time. When the bytes are
// not a file of that format, or it is damaged, fault() says so at once or
// at the first nextRow(), which then gives no row: a fault never shows up
// halfway through the rows.
std::unique_ptr<TableSource> statisticsFileSource(std::string bytes, StatisticsFormat format);

// A portable file's character table with each character the writer lacked
// made a byte of its own. PSPP fills those places with the digit 0 and the
// like; taken as they stand they would give "0" (or "1".."9") the meaning of
// the later place, and no number would read.
void repairPortableCharacterTable(std::string& bytes);

}  // namespace kov
