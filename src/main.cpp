// kov: command line -> machine -> startProgram.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>

#include "command_line.h"
#include "dataset/csv_commands.h"
#include "platform/posix_disk.h"
#include "platform/printer_check.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/visible_text.h"
#include "program/exit_status.h"
#include "program/program_session.h"
#include "program/startup.h"
#include "shell/program_end.h"

namespace {

// The options a table is read with, by the import and by the front end.
kov::ImportOptions tableOptions(const kov::CommandLine& cl) {
  kov::ImportOptions options;
  options.groupColumn = cl.groupColumn;
  options.groupOrderSorted = cl.groupOrderSorted;
  options.columns = cl.columns;
  options.keepFirstColumn = cl.keepFirstColumn;
  options.dropIncomplete = cl.dropIncomplete;
  return options;
}

// The package from its start, or the analysis-of-variance front end alone.
void start(const kov::CommandLine& cl, kov::ProgramSession& session) {
  session.pictureScale = cl.pngScale;
  if (cl.anovaHandOffFile) kov::startAnovaFrontEnd(session, *cl.anovaHandOffFile, tableOptions(cl), cl.factorLevels);
  else kov::startProgram(session);
}

int runScripted(const kov::CommandLine& cl, kov::PrinterPort& printer, kov::Disk& disk) {
  std::unique_ptr<std::istream> keys;
  if (*cl.keysPath == "-") {
    keys = std::make_unique<std::istream>(std::cin.rdbuf());
  } else {
    auto file = std::make_unique<std::ifstream>(*cl.keysPath, std::ios::binary);
    if (!*file) {
      std::cerr << "kov: cannot read " << kov::visibleText(*cl.keysPath) << "\n";
      return 2;
    }
    keys = std::move(file);
  }
  // A snapshot, picture or ANSI file that cannot be written, at the start or
  // at any moment of the run, ends it with status 2 as a bad file on the
  // command line does: a record that silently goes nowhere must not pass
  // for a good run.
  try {
    kov::ScriptedMachine machine(std::move(keys), {cl.screensPath, cl.colours, cl.ansiPath}, printer, disk);
    kov::RunOutcome outcome;
    {
      kov::ProgramSession session(machine);
      outcome = kov::runToExitStatus([&] { start(cl, session); });
      if (outcome.endsOnAScreen()) machine.snapshot();
    }
    machine.finish();
    return outcome.status;
  } catch (const kov::RecordingFailed& failed) {
    std::cerr << "kov: " << kov::visibleText(failed.what()) << "\n";
    return 2;
  }
}

int runTerminal(const kov::CommandLine& cl, kov::PrinterPort& printer, kov::Disk& disk) {
  // Before anything is sent: escape sequences would be garbage there.
  if (auto why = kov::terminalCannotShowKov(std::getenv("TERM"))) {
    std::cerr << "kov: " << kov::visibleText(*why) << "\n";
    return 2;
  }
  kov::TerminalOptions options;  // colours follow COLORTERM and NO_COLOR
  options.graphics = *kov::graphicsModeFromName(cl.graphicsMode);
  kov::TerminalMachine machine(options, printer, disk);
  try {
    machine.start();
  } catch (const std::exception& e) {
    std::cerr << "kov: " << e.what() << "\n";
    return 2;
  }
  kov::ProgramSession session(machine);
  const kov::RunOutcome outcome = kov::runToExitStatus([&] { start(cl, session); });
  if (outcome.ending == kov::RunEnding::fatal) {
    // The report was on the screen we are about to give back: repeat it
    // where the user will still see it.
    machine.stop();
    std::cerr << kov::errorMessage(outcome.fatalCode) << " in line " << outcome.fatalPlace << "\n";
  }
  return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = kov::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "kov: " << kov::visibleText(error) << "\nTry 'kov --help'.\n";
    return 2;
  }
  if (cl->help) {
    std::cout << (cl->helpAll ? kov::kUsageAll : kov::kUsage);
    return 0;
  }
  if (cl->version) {
    std::cout << "kov " << KOV_VERSION << "\n";
    return 0;
  }
  if (cl->report) return kov::runReport(*cl->report);
  if (!cl->importFiles.empty() || !cl->exportFiles.empty()) {
    kov::PosixDisk files;
    std::string message;
    std::vector<std::string> notes;
    const kov::ImportOptions options = tableOptions(*cl);
    int status =
        !cl->importFiles.empty()
            ? kov::importData(files, cl->importFiles[0], cl->importFiles[1], options, message, notes)
            : kov::exportData(files, cl->exportFiles[0], cl->exportFiles[1], {cl->groupLabels}, message, notes);
    for (const std::string& note : notes) std::cerr << "kov: " << kov::visibleText(note) << "\n";
    if (status != 0) std::cerr << "kov: " << kov::visibleText(message) << "\n";
    return status;
  }
  // A target that can never print is told now, not at the first print.
  if (auto problem = kov::printerTargetProblem(cl->printerTarget)) {
    std::cerr << "kov: " << *problem << "\n";
    return 2;
  }
  kov::PrinterTarget printer(cl->printerTarget);
  printer.sendRawToCommand(cl->printerRaw);
  // Data files stay in the current directory; only the help file has an
  // installed copy to fall back on.
  kov::PosixDisk disk(kov::installedDataDirectories(KOV_DATA_DIR));
  try {
    if (cl->keysPath) return runScripted(*cl, printer, disk);
    return runTerminal(*cl, printer, disk);
  } catch (const std::bad_alloc&) {
    // The machines' destructors have given the terminal back. The front end
    // alone reads the one file it was given; the program, the files it is
    // asked for.
    const std::string file = cl->anovaHandOffFile.value_or("");
    std::cerr << "kov: " << (file.empty() ? std::string() : kov::visibleText(file) + ": ")
              << "out of memory: this needs more memory than this computer has free; close other programs"
              << (file.empty() ? "" : ", or use a smaller file,") << " and try again\n";
    return 1;
  } catch (const std::exception& e) {
    // Anything unforeseen: the machines' destructors have given the terminal back.
    std::cerr << "kov: " << e.what() << "\n";
    return 1;
  }
}
