#pragma once
// Data menu entry 1 (and raw entry's headerless read): reads a data file from
// the current directory into the data set.
namespace kov {
struct Session;
enum class LoadMode { withHeader, headerless };
void loadDataFile(Session& session, LoadMode mode);
}  // namespace kov
