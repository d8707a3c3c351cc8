#include "scenario/keyed_session.h"

#include <sstream>

#include "shell/program_end.h"
#include "shell/startup/startup.h"

namespace kov::testing {

KeyedSession::KeyedSession(const std::string& keys) {
  ScriptedMachine::Options options;
  options.keepSnapshots = true;
  machine_ = std::make_unique<ScriptedMachine>(std::make_unique<std::istringstream>(keys), options, printer_, disk_);
  session_ = std::make_unique<Session>(*machine_);
  useColourTable();
}

void KeyedSession::useColourTable() { session_->colours.c = {0, 11, 14, 1, 8, 15, 0, 3, 12}; }

void KeyedSession::setData(const std::vector<std::string>& names, const std::vector<std::vector<float>>& columns) {
  DataSet& d = session_->data;
  d.variableCount = static_cast<float>(names.size());
  d.subjectCount = columns.empty() ? 0.0f : static_cast<float>(columns[0].size());
  d.groupCount = 1;
  d.groupSizes[1] = d.subjectCount;
  for (size_t v = 0; v < names.size(); ++v) {
    d.variableNames[v + 1] = names[v];
    for (size_t s = 0; s < columns[v].size(); ++s) d.values[v + 1][s + 1] = columns[v][s];
  }
}

void KeyedSession::setGroups(const std::vector<int>& sizes) {
  DataSet& d = session_->data;
  d.groupCount = static_cast<float>(sizes.size());
  for (size_t g = 0; g < sizes.size(); ++g) d.groupSizes[g + 1] = static_cast<float>(sizes[g]);
}

void KeyedSession::runProgram() {
  try {
    startProgram(*session_);
  } catch (const KeysExhausted&) {
  } catch (const ProgramEnd&) {
  }
}

std::string KeyedSession::screen() const { return session_->console.toString(); }

bool KeyedSession::shown(const std::string& text) const { return timesShown(text) > 0; }

int KeyedSession::timesShown(const std::string& text) const {
  int n = 0;
  for (const auto& s : machine_->snapshots())
    if (s.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace kov::testing
