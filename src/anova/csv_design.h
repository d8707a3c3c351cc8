#pragma once
// A CSV file as the front end reads it: a row of names, a row per subject,
// every cell a number with every digit, and a column of group numbers 1 to
// 10 when one is named. The table is held whole as the CSV reader gives it.
#include <optional>
#include <string>
#include <vector>

#include "anova/design_data.h"
#include "anova/design_file.h"

namespace kov {
struct Session;
namespace anova {

std::optional<DesignFile> openCsvFile(Session& session, const std::string& name,
                                      const std::optional<std::string>& groupColumn, std::string& problem);
void visitCsvSubjects(const DesignFile& file, const std::vector<int>& variables, bool byGroup,
                      const SubjectVisitor& visit);

}  // namespace anova
}  // namespace kov
