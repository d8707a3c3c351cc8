// The front end's exact regression alone (kov --anova FILE): a data file of
// 1,000,000 observations of five predictors and the dependent variable read
// whole, every value into the exact cross products, the fit solved in
// fractions and the report written; then NIST's Filip, a polynomial of
// degree 10 on 82 observations, whose sums run to hundreds of digits.
// Goals: at most 2 s of CPU and 64 MiB for the large design, 0.5 s for Filip.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_support.h"

using namespace kov::bench;

namespace {

constexpr int kObservations = 1000000;
constexpr int kPredictors = 5;
constexpr double kCpuGoalSeconds = 2.0;
constexpr double kMemoryGoalMiB = 64.0;
constexpr double kFilipGoalSeconds = 0.5;

// Values with two decimals; the dependent variable a linear function of the
// predictors and some noise. Written in pieces so that the benchmark itself
// stays small (a spawned child's peak memory counts the parent's until it
// starts the program).
void writeDesign(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << " " << kPredictors + 1 << "  " << kObservations << "  1  " << kObservations << " \r\n";
  for (int v = 1; v <= kPredictors; ++v) out << "X" << v << "\r\n";
  out << "Y\r\n";
  unsigned state = 12345;
  std::string piece;
  for (int i = 0; i < kObservations; ++i) {
    long y = 0;
    for (int v = 0; v < kPredictors; ++v) {
      state = state * 1103515245u + 12345u;
      const long x = static_cast<long>((state >> 8) % 100000);  // hundredths
      y += (v + 1) * x;
      char value[32];
      std::snprintf(value, sizeof value, "%ld.%02ld ", x / 100, x % 100);
      piece += value;
    }
    state = state * 1103515245u + 12345u;
    y += static_cast<long>((state >> 8) % 5000);
    char value[32];
    std::snprintf(value, sizeof value, "%ld.%02ld\r\n", y / 100, y % 100);
    piece += value;
    if (piece.size() > (1u << 20)) {
      out << piece;
      piece.clear();
    }
  }
  out << piece << '\x1a';
}

// NIST's Filip as a data file of X and Y, the values as NIST writes them.
const char* const kFilip =
#include "filip_data.inc"
    ;

}  // namespace

int main() {
  ScratchDirectory dir;
  if (chdir(dir.path().c_str()) != 0) return 2;
  writeDesign(dir.file("BIG.DAT"));
  // The monitor question; design 4, the last variable on the others, an
  // intercept; Return at the pause, N to the printer, back to the design
  // menu and out: the program ends.
  dir.write("keys", "n\r4\r\r\r\r\r\r\r\r");
  const ChildRun run = runChild({KOV_BINARY, "--anova", "BIG.DAT", "--keys", "keys"}, true);
  detail("bench_regression: %.3f s CPU, %.1f MiB peak, status %d\n", run.cpuSeconds,
         static_cast<double>(run.peakKiB) / 1024, run.status);
  bool met = report("regression, 1,000,000 x 5 predictors: CPU", run.cpuSeconds, "s", "<=", kCpuGoalSeconds);
  met &= report("regression, 1,000,000 x 5 predictors: memory", static_cast<double>(run.peakKiB) / 1024, "MiB",
                "<=", kMemoryGoalMiB);
  dir.write("FILIP.DAT", kFilip);
  dir.write("filip-keys", "n\r5\rX\rY\r10\r\r\r\r\r\r\r");
  const ChildRun filip = runChild({KOV_BINARY, "--anova", "FILIP.DAT", "--keys", "filip-keys"}, true);
  met &= report("regression, Filip (degree 10): CPU", filip.cpuSeconds, "s", "<=", kFilipGoalSeconds);
  for (const ChildRun* r : {&run, &filip})
    if (r->status != 0)
      detail("bench_regression: a run ended with status %d, not at the end of the front end\n", r->status);
  return met && run.status == 0 && filip.status == 0 ? 0 : 1;
}
