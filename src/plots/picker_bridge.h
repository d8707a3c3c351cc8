#pragma once
// Stand-in for dataset/variable_picker.h until the pickers are merged: the
// same declarations, so the plots compile against the real header unchanged.
// Remove this file (and picker_bridge.cpp) and include dataset/variable_picker.h.
#include <string_view>

namespace kov {
struct Session;
struct DataSet;

enum class PickOutcome { chosen, cancelled };

PickOutcome pickVariable(Session& session, std::string_view purpose);
PickOutcome pickVariablePair(Session& session);
int variableNamed(const DataSet& data, std::string_view name);

}  // namespace kov
