#include "dataset/routine_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/program_end.h"

namespace kov::testing {

RoutineRun::RoutineRun(const std::string& keys) {
  char tmpl[] = "/tmp/kov-routine-XXXXXX";
  dir_ = ::mkdtemp(tmpl);
  previousDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_);
  disk_ = std::make_unique<PosixDisk>();
  printer_ = std::make_unique<PrinterTarget>("KOV.PRN");
  ScriptedMachine::Options options;
  options.keepSnapshots = true;
  machine_ = std::make_unique<ScriptedMachine>(std::make_unique<std::istringstream>(keys), options, *printer_,
                                               *disk_);
  session_ = std::make_unique<Session>(*machine_);
  session_->colours.c = kColourMonitor;
  session_->recovery.install();
}

RoutineRun::~RoutineRun() {
  session_.reset();
  machine_.reset();
  printer_.reset();
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void RoutineRun::finish() {
  session_->console.show();
  machine_->snapshot();
}

RoutineRun::Ending RoutineRun::caught() {
  try {
    throw;
  } catch (const ProgramEnd&) {
    finish();
    return Ending::programEnd;
  } catch (const RestartProgram&) {
    finish();
    return Ending::restart;
  } catch (const FatalEnd&) {
    finish();
    return Ending::fatal;
  } catch (const KeysExhausted&) {
    return Ending::keysRanOut;
  }
}

void RoutineRun::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
}

std::string RoutineRun::readFile(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool RoutineRun::fileExists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }

std::vector<std::string> RoutineRun::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  return names;
}

bool RoutineRun::shown(const std::string& text) const {
  for (const auto& s : screens())
    if (s.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace kov::testing
