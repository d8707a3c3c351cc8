#pragma once
// The one place a file name becomes a table: each format the import reads
// is opened here, chosen by the name's extension.
#include <memory>
#include <string>

#include "tables/table_source.h"

namespace kov {

class Disk;

// The table in the file `name` (as the disk names it): an SPSS, Stata or
// SAS file by its ending (.sav, .zsav, .por, .dta, .sas7bdat, .xpt), a CSV
// file for ".csv" and every extension no other format claims. Raises the
// disk's failures at `place`.
std::unique_ptr<TableSource> openTableSource(Disk& disk, const std::string& name, int place);

}  // namespace kov
