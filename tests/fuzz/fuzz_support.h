#pragma once
// What the fuzz harnesses share: a disk held in memory, a printer that
// keeps nothing, the whole program run on a key stream, and a check that
// stops the run (a finding) when an invariant breaks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/scripted/scripted_machine.h"
#include "program/exit_status.h"
#include "program/program_session.h"
#include "program/startup.h"
#include "support/memory_file.h"
#include "support/null_devices.h"

namespace kov::fuzz {

// A broken invariant is a finding: libFuzzer keeps the input, the replay
// test fails.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The harness's input taken a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  int below(int n) { return next() % n; }
  bool more() const { return at_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Part `index` (0, 1 or 2) of an input split at the first two occurrences
// of `mark`; the last part runs to the end.
inline std::string_view part(std::string_view all, int index, std::string_view mark) {
  for (int i = 0; i < index; ++i) {
    const size_t at = all.find(mark);
    if (at == std::string_view::npos) return {};
    all.remove_prefix(at + mark.size());
  }
  return all.substr(0, index < 2 ? all.find(mark) : std::string_view::npos);
}

// Files in memory, with the real disk's rules: a missing file is 53, an
// empty name 64, a written file appears only at its commit, the probe of
// saving is a rename to the file's own name.
class MemoryDisk : public Disk {
 public:
  std::map<std::string, std::string> files;

  std::unique_ptr<InputFile> openForReading(const std::string& name, int place) override {
    if (name.empty()) raiseError(ErrorCode::badFileName, place);
    auto it = files.find(name);
    if (it == files.end()) raiseError(ErrorCode::fileNotFound, place);
    return std::make_unique<kov::testing::MemoryFile>(it->second);
  }
  std::unique_ptr<OutputFile> openForWriting(const std::string& name, int place) override {
    if (name.empty()) raiseError(ErrorCode::badFileName, place);
    return std::make_unique<Writer>(*this, name, false);
  }
  std::unique_ptr<OutputFile> createNew(const std::string& name, int place) override {
    if (name.empty()) raiseError(ErrorCode::badFileName, place);
    if (files.count(name)) raiseError(ErrorCode::fileAlreadyExists, place);
    return std::make_unique<Writer>(*this, name, true);
  }
  void renameFile(const std::string& from, const std::string& to, int place) override {
    if (from.empty() || to.empty()) raiseError(ErrorCode::badFileName, place);
    auto it = files.find(from);
    if (it == files.end()) raiseError(ErrorCode::fileNotFound, place);
    if (from == to || files.count(to)) raiseError(ErrorCode::fileAlreadyExists, place);
    files[to] = it->second;
    files.erase(from);
  }
  std::vector<std::string> listFiles(int) override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }

 private:
  class Writer : public OutputFile {
   public:
    Writer(MemoryDisk& disk, std::string name, bool mustBeNew) : disk_(disk), name_(std::move(name)), new_(mustBeNew) {}
    void write(std::string_view bytes, int) override { bytes_ += bytes; }
    void commit(int place) override {
      if (new_ && disk_.files.count(name_)) raiseError(ErrorCode::fileAlreadyExists, place);
      disk_.files[name_] = bytes_;
    }

   private:
    MemoryDisk& disk_;
    std::string name_;
    bool new_;
    std::string bytes_;
  };
};

// How a whole-program run ended.
enum class Ending { programEnd, fatal, keysRanOut };

// Runs the program from its start on `keys` with `data` as the data set
// (left as the run leaves it) and `disk` as the disk.
inline Ending runProgram(const std::string& keys, MemoryDisk& disk, DataSet& data) {
  testing::NullPrinter printer;
  ScriptedMachine machine(std::make_unique<std::istringstream>(keys), ScriptedMachine::Options{}, printer, disk);
  ProgramSession session(machine);
  session.data = data;
  const RunEnding ending = runToExitStatus([&] { startProgram(session); }).ending;
  data = session.data;
  if (ending == RunEnding::programEnd) return Ending::programEnd;
  return ending == RunEnding::fatal ? Ending::fatal : Ending::keysRanOut;
}

}  // namespace kov::fuzz
