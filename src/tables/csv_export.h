#pragma once
// A data file as a CSV table: a "group" column, then one column per
// variable, UTF-8 with CR LF line ends, written subject by subject as the
// data file is read.
#include <string>

namespace kov {

class DataFileRows;
class OutputFile;

// Writes the table to `out` at `place`, the groups as their numbers or,
// with `groupLabels`, as "Group 1".."Group 10" (a statistics program then
// takes the column as a factor); the refusal when the data file does not
// hold what its header says (empty when all was written).
std::string writeCsvTable(DataFileRows& rows, OutputFile& out, int place, bool groupLabels);

}  // namespace kov
