#pragma once
// Runs one routine of the program on its own, on the scripted machine and in
// a fresh temporary directory: the test fills the session first, calls the
// routine with its keys, then looks at the data set, the screens and files.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dataset/session.h"
#include "platform/posix_disk.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"

namespace kov::testing {

class RoutineRun {
 public:
  // How the routine came to an end.
  enum class Ending { returned, programEnd, restart, fatal, keysRanOut };

  explicit RoutineRun(const std::string& keys);
  ~RoutineRun();

  Session& session() { return *session_; }
  DataSet& data() { return session_->data; }

  template <class Routine>
  Ending call(Routine routine) {
    try {
      routine(*session_);
      finish();
      return Ending::returned;
    } catch (...) {
      return caught();
    }
  }

  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  std::vector<std::string> files() const;

  // Text snapshots taken whenever the routine waited for a key, and the
  // screen as it was left.
  const std::vector<std::string>& screens() const { return machine_->snapshots(); }
  std::string lastScreen() const { return screens().empty() ? std::string() : screens().back(); }
  bool shown(const std::string& text) const;
  // Row r (1..25) of the screen as it stands now, trailing blanks kept.
  std::string row(int r) const { return session_->console.rowText(r); }

 private:
  void finish();
  Ending caught();

  std::string dir_;
  std::string previousDir_;
  std::unique_ptr<PosixDisk> disk_;
  std::unique_ptr<PrinterTarget> printer_;
  std::unique_ptr<ScriptedMachine> machine_;
  std::unique_ptr<Session> session_;
};

// The colour set of a colour monitor, C1..C8.
inline constexpr std::array<int, 9> kColourMonitor = {0, 11, 14, 1, 8, 15, 0, 3, 12};

}  // namespace kov::testing
