// A 100 MB data file of several shapes loaded through the data menu: each
// must be read or refused within 0.1 s of CPU time, in bounded memory. The
// keys end after the file name, so the program stops (status 3) at its next
// key wait, whatever the load's outcome.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"

using namespace kov::bench;

namespace {

constexpr size_t kSize = 100u << 20;
constexpr double kCpuGoalSeconds = 0.1;
constexpr double kMemoryGoalMiB = 5.0;  // bounded: the same as a small session

// A file of `head` and then `unit` over and over, to 100 MB, written in
// pieces: the benchmark itself stays small, since a spawned child's peak
// memory counts the parent's until it starts the program.
void writeShape(const std::string& path, const std::string& head, const std::string& unit) {
  std::ofstream out(path, std::ios::binary);
  std::string piece;
  while (piece.size() < (1u << 20)) piece += unit;
  piece.resize(1u << 20);
  out << head;
  size_t written = head.size();
  while (written + piece.size() <= kSize) {
    out << piece;
    written += piece.size();
  }
  out << piece.substr(0, kSize - written);
}

struct Shape {
  const char* name;
  std::string head, unit;
};

}  // namespace

int main() {
  ScratchDirectory dir;
  if (chdir(dir.path().c_str()) != 0) return 2;
  dir.write("keys", "n\r1\r1\rBIG.DAT\r");
  const std::vector<std::string> session = {KOV_BINARY, "--keys", "keys"};

  const Shape shapes[] = {
      {"one long line of values", " 10  200  1 \r\n", "12.5 7 "},
      {"all blanks", "", " "},
      {"many short lines", " 3  200  1 \r\nA\r\nB\r\nC\r\n", "1 2 3 4 5 6\r\n"},
      {"one value without end", " 10  200  1 \r\nA\r\n", "7"},
      {"line feeds only", "", "\n"},
      {"a quoted header", "\"", "x"},
  };
  double worstCpu = 0;
  long worstKiB = 0;
  bool ran = true;
  for (const Shape& shape : shapes) {
    writeShape(dir.file("BIG.DAT"), shape.head, shape.unit);
    const ChildRun run = runChild(session, true);
    detail("bench_large_file: %-26s %.3f s CPU, %.1f MiB peak, status %d\n", shape.name, run.cpuSeconds,
           static_cast<double>(run.peakKiB) / 1024, run.status);
    if (run.status != 3) ran = false;  // anything but waiting for the next key
    worstCpu = std::max(worstCpu, run.cpuSeconds);
    worstKiB = std::max(worstKiB, run.peakKiB);
  }
  bool met = report("100 MB data file, worst shape: CPU time", worstCpu, "s", "<=", kCpuGoalSeconds);
  met &= report("100 MB data file, worst shape: peak memory", static_cast<double>(worstKiB) / 1024, "MiB",
                "<=", kMemoryGoalMiB);
  if (!ran) detail("bench_large_file: a load ended the program instead of returning to a key wait\n");
  return met && ran ? 0 : 1;
}
