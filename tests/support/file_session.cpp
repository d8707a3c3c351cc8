#include "support/file_session.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "shell/program_end.h"

namespace kov::testing {

FileSession::FileSession(bool installed) {
  char tmpl[] = "/tmp/kov-files-XXXXXX";
  dir_ = ::mkdtemp(tmpl);
  previousDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_);
  disk_ = std::make_unique<FailingDisk>(posixDisk_);
  printerTarget_ = std::make_unique<PrinterTarget>("KOV.PRN");
  printer_ = std::make_unique<FailingPrinter>(*printerTarget_);
  auto keys = std::make_unique<std::stringstream>();
  keys_ = keys.get();
  ScriptedMachine::Options options;
  options.keepSnapshots = true;
  machine_ = std::make_unique<ScriptedMachine>(std::move(keys), options, *printer_, *disk_);
  session_ = std::make_unique<Session>(*machine_);
  // The colour set of a colour monitor, and the handler installed, as after start-up.
  session_->colours.c = {0, 11, 14, 1, 8, 15, 0, 3, 12};
  session_->console.setColours(15, 0);
  if (installed) session_->recovery.install();
}

FileSession::~FileSession() {
  session_.reset();
  machine_.reset();
  printer_.reset();
  printerTarget_.reset();
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

FileSession::Outcome FileSession::call(const std::string& keys, const std::function<void(Session&)>& routine) {
  keys_->clear();
  *keys_ << keys;
  try {
    routine(*session_);
  } catch (const RestartProgram& restart) {
    return restart.from == RestartProgram::From::startProgram ? Outcome::startProgram : Outcome::rerunProgram;
  } catch (const FatalEnd&) {
    return Outcome::fatal;
  } catch (const ProgramEnd&) {
    return Outcome::programEnd;
  } catch (const KeysExhausted&) {
    return Outcome::keysRanOut;
  }
  return Outcome::returned;
}

void FileSession::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
}

std::string FileSession::readFile(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileSession::fileExists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }

std::vector<std::string> FileSession::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileSession::transcript() const {
  std::string all;
  for (const auto& s : machine_->snapshots()) all += s;
  return all + session_->console.toString();
}

}  // namespace kov::testing
