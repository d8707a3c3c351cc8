#pragma once
// A Session on the scripted machine with keys queued and a data set filled
// in directly, for driving one program (or the whole program from its start)
// without a data file. The printer's bytes are kept in memory.
#include <memory>
#include <string>
#include <vector>

#include "dataset/session.h"
#include "platform/posix_disk.h"
#include "platform/scripted/scripted_machine.h"

namespace kov::testing {

class CapturingPrinter : public PrinterPort {
 public:
  void send(std::string_view bytes, int) override { bytes_ += bytes; }
  void endJob(int) override { ++jobs_; }
  const std::string& bytes() const { return bytes_; }
  int jobs() const { return jobs_; }

 private:
  std::string bytes_;
  int jobs_ = 0;
};

class KeyedSession {
 public:
  explicit KeyedSession(const std::string& keys);
  // The machine holds references to the printer and the disk inside.
  KeyedSession(const KeyedSession&) = delete;
  KeyedSession& operator=(const KeyedSession&) = delete;

  Session& session() { return *session_; }
  DataSet& data() { return session_->data; }
  ScriptedMachine& machine() { return *machine_; }

  // Variables given column by column; one group holding every subject.
  void setData(const std::vector<std::string>& names, const std::vector<std::vector<float>>& columns);
  void setGroups(const std::vector<int>& sizes);

  // Runs `program` until it returns; false when the keys ran out first.
  template <typename Program>
  bool runUntilReturn(Program program) {
    try {
      program(*session_);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  // The whole program from its start (colour monitor, title screen skipped
  // by a key) until the keys run out.
  void runProgram();

  // The colour table filled as start-up fills it for a colour monitor.
  void useColourTable();

  std::string screen() const;  // the console as text now
  const std::vector<std::string>& screens() const { return machine_->snapshots(); }
  bool shown(const std::string& text) const;
  // How many snapshots hold the text.
  int timesShown(const std::string& text) const;
  const std::string& printed() const { return printer_.bytes(); }
  int printerJobs() const { return printer_.jobs(); }

 private:
  CapturingPrinter printer_;
  PosixDisk disk_;
  std::unique_ptr<ScriptedMachine> machine_;
  std::unique_ptr<Session> session_;
};

}  // namespace kov::testing
