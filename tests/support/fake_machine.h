#pragma once
// A scripted machine with no key stream, for tests of the pieces above the
// platform: keys are queued with press(), and the console is ready to use.
#include <memory>
#include <sstream>
#include <string>

#include "platform/posix_disk.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"
#include "shell/console.h"

namespace kov::testing {

struct FakeMachine {
  explicit FakeMachine(const std::string& keys = "")
      : printer("/dev/null"),
        machine(std::make_unique<std::istringstream>(keys), ScriptedMachine::Options{}, printer, disk),
        console(machine) {}
  PrinterTarget printer;
  PosixDisk disk;
  ScriptedMachine machine;
  Console console;
};

}  // namespace kov::testing
