#pragma once
// The data of a report from the package's own analyses: a data file read by
// the loader's rules, or a table (CSV, SPSS, Stata, SAS, by the name's
// ending) made a data file by the import and read back the same way, so the
// data set holds what the data menu's load of that file would hold.
#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/table_import.h"

namespace kov {

class Disk;

struct ReportData {
  DataSet data;
  std::vector<std::string> notes;  // what the import tells about a table (its groups, rows left out)
  std::string refusal;             // not empty: the one line saying why the file was not read
};

// `name` as the command line gives it (UTF-8). The options' --columns also
// choose and order a data file's variables.
ReportData readReportData(Disk& disk, const std::string& name, const ImportOptions& options);

// Whether the name's ending names a table rather than a data file.
bool namesATable(const std::string& name);

// A name typed on the command line as the program holds names (code page
// 437); nothing when it has a character without such a form.
std::optional<std::string> programText(const std::string& utf8);

}  // namespace kov
