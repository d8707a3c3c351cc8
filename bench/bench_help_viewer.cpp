// The help viewer on a KOV.HLP of one 100 MB line without a carriage return:
// it shows the line as it reads it, so the program's peak memory stays that
// of a small session, and at the speed the loader reads (100 MB in less
// than 0.1 s): the whole run within 0.2 s of CPU. The keys end at the main
// menu after the help, so the program stops there (status 3).
#include <unistd.h>

#include <fstream>
#include <string>

#include "bench_support.h"

using namespace kov::bench;

namespace {

constexpr size_t kSize = 100u << 20;
constexpr double kMemoryGoalMiB = 5.0;  // bounded: the same as a small session
constexpr double kCpuGoalSeconds = 0.2;

}  // namespace

int main() {
  ScratchDirectory dir;
  if (chdir(dir.path().c_str()) != 0) return 2;
  {
    // Written in pieces, so the benchmark itself stays small (a spawned
    // child's peak counts the parent's until it starts the program).
    std::ofstream out(dir.file("KOV.HLP"), std::ios::binary);
    std::string piece;
    while (piece.size() < (1u << 20)) piece += "The help text goes on and on ";
    piece.resize(1u << 20);
    for (size_t written = 0; written < kSize; written += piece.size()) out << piece;
  }
  // Monochrome, choice 7, Return at the end prompt.
  dir.write("keys", "n\r7\r\r");
  const ChildRun run = runChild({KOV_BINARY, "--keys", "keys"}, true);
  detail("bench_help_viewer: %.3f s CPU, %.1f MiB peak, status %d\n", run.cpuSeconds,
         static_cast<double>(run.peakKiB) / 1024, run.status);
  const bool memoryMet = report("help file of one 100 MB line: peak memory", static_cast<double>(run.peakKiB) / 1024,
                                "MiB", "<=", kMemoryGoalMiB);
  const bool timeMet = report("help file of one 100 MB line: CPU", run.cpuSeconds, "s", "<=", kCpuGoalSeconds);
  const bool met = memoryMet && timeMet;
  if (run.status != 3) detail("bench_help_viewer: the program did not come back to the main menu\n");
  return met && run.status == 3 ? 0 : 1;
}
