#pragma once
// Data menu entry 5: writes the data set to a data file.
namespace kov {
struct Session;
void saveDataFile(Session& session);
}  // namespace kov
