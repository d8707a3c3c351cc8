#pragma once
// A data file as the front end reads it: the header and names checked and
// every value of every subject there, however many; then, for a design,
// the values of its variables with every digit.
#include <optional>
#include <string>
#include <vector>

#include "anova/design_data.h"
#include "anova/design_file.h"

namespace kov {
struct Session;
namespace anova {

std::optional<DesignFile> openDataFile(Session& session, const std::string& name, const std::string& delimiter,
                                       const ImportOptions& options, std::string& problem);
bool visitDataFileSubjects(Session& session, const DesignFile& file, const std::vector<int>& variables, bool byGroup,
                           const SubjectVisitor& visit, std::string& problem);

}  // namespace anova
}  // namespace kov
