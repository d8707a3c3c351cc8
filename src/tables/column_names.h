#pragma once
// A column of a table as the user names it on the command line.
#include <string>
#include <vector>

namespace kov {

// The column (from 0) that `nameOrNumber` names among `names`: the name as
// the file writes it; else the one name that differs from it in case alone
// (SPSS names know no case, and a portable file writes them in capitals);
// else its number from 1. -1 when none does, or when it matches more than
// one name but for case.
int findColumn(const std::vector<std::string>& names, const std::string& nameOrNumber);

}  // namespace kov
