// kov: command line -> machine -> startProgram.
#include <fstream>
#include <iostream>
#include <memory>

#include "command_line.h"
#include "dataset/session.h"
#include "platform/posix_disk.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"
#include "shell/program_end.h"
#include "shell/startup/startup.h"

namespace {

int runScripted(const kov::CommandLine& cl, kov::PrinterPort& printer, kov::Disk& disk) {
  std::unique_ptr<std::istream> keys;
  if (*cl.keysPath == "-") {
    keys = std::make_unique<std::istream>(std::cin.rdbuf());
  } else {
    auto file = std::make_unique<std::ifstream>(*cl.keysPath, std::ios::binary);
    if (!*file) {
      std::cerr << "kov: cannot read " << *cl.keysPath << "\n";
      return 2;
    }
    keys = std::move(file);
  }
  kov::ScriptedMachine machine(std::move(keys), {cl.screensPath, cl.colours, cl.ansiPath}, printer, disk);
  kov::Session session(machine);
  try {
    kov::startProgram(session);
  } catch (const kov::ProgramEnd& end) {
    machine.snapshot();
    return end.status;
  } catch (const kov::FatalEnd&) {
    machine.snapshot();
    return 1;
  } catch (const kov::KeysExhausted&) {
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = kov::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "kov: " << error << "\n" << kov::kUsage;
    return 2;
  }
  if (cl->help) {
    std::cout << kov::kUsage;
    return 0;
  }
  if (cl->version) {
    std::cout << "kov " << KOV_VERSION << "\n";
    return 0;
  }
  kov::PrinterTarget printer(cl->printerTarget);
  kov::PosixDisk disk;
  if (cl->keysPath) return runScripted(*cl, printer, disk);
  std::cerr << "kov: the terminal display is not built yet; use --keys\n";
  return 2;
}
