#pragma once
// One session on the scripted machine in a fresh temporary directory, for
// calling a routine (the loader, the saver, the handler) directly with keys
// and looking at the screens, the files and the data set afterwards. The
// disk and the printer are failing decorators, unarmed until a test arms
// them. The session persists across calls, so a test can load, then save.
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/session.h"
#include "platform/failing_disk.h"
#include "platform/posix_disk.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"

namespace kov::testing {

class FileSession {
 public:
  enum class Outcome { returned, startProgram, rerunProgram, fatal, keysRanOut, programEnd };

  // `installed`: the handler as after start-up step 6 (false: as before it).
  explicit FileSession(bool installed = true);
  ~FileSession();

  // Adds `keys` to the key stream and runs the routine until it returns or
  // leaves by a restart, the fatal report or the end of the keys.
  Outcome call(const std::string& keys, const std::function<void(Session&)>& routine);

  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // Names of the files in the directory (sorted).
  std::vector<std::string> files() const;

  // Every snapshot so far and the screen as it stands now, one string.
  std::string transcript() const;
  bool shown(const std::string& text) const { return transcript().find(text) != std::string::npos; }
  std::string screen() const { return session_->console.toString(); }

  Session& session() { return *session_; }
  DataSet& data() { return session_->data; }
  FailingDisk& disk() { return *disk_; }
  FailingPrinter& printer() { return *printer_; }
  ScriptedMachine& machine() { return *machine_; }
  const std::string& directory() const { return dir_; }

 private:
  std::string dir_;
  std::string previousDir_;
  PosixDisk posixDisk_;
  std::unique_ptr<FailingDisk> disk_;
  std::unique_ptr<PrinterTarget> printerTarget_;
  std::unique_ptr<FailingPrinter> printer_;
  std::stringstream* keys_ = nullptr;
  std::unique_ptr<ScriptedMachine> machine_;
  std::unique_ptr<Session> session_;
};

}  // namespace kov::testing
