// The scripted session against a process that only starts and exits: load a
// 10 x 200 data file, the correlations with Mult-R, both t-tests, both plots,
// the end. The two are run alternately so that both see the same machine
// load; the figure is the median of the pairs' ratios. Also the session's
// peak memory.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "session_script.h"

using namespace kov::bench;

namespace {

constexpr int kPairs = 40;
constexpr double kRatioGoal = 3.0;
constexpr double kMemoryGoalMiB = 5.0;

}  // namespace

int main() {
  ScratchDirectory dir;
  dir.write("BENCH.DAT", benchDataFile());
  dir.write("keys", sessionKeys());
  if (chdir(dir.path().c_str()) != 0) return 2;
  const std::vector<std::string> session = {KOV_BINARY, "--keys", "keys"};
  const std::vector<std::string> floor = {"/bin/true"};

  const ChildRun first = runChild(session, true);
  const ChildRun floorMemory = runChild(floor, true);
  if (first.status != 0) {
    std::fprintf(stderr, "bench_session: the scripted session ended with status %d\n", first.status);
    return 2;
  }
  for (int i = 0; i < 3; ++i) runChild(floor), runChild(session);  // warm the caches

  std::vector<double> ratios, sessionTimes, floorTimes;
  const long peakKiB = first.peakKiB, floorKiB = floorMemory.peakKiB;
  for (int i = 0; i < kPairs; ++i) {
    const ChildRun f = runChild(floor);
    const ChildRun s = runChild(session);
    ratios.push_back(s.seconds / f.seconds);
    sessionTimes.push_back(s.seconds);
    floorTimes.push_back(f.seconds);
  }
  detail("bench_session: %d pairs, median session %.2f ms, /bin/true %.2f ms; /bin/true's peak memory %.1f MiB\n",
         kPairs, median(sessionTimes) * 1e3, median(floorTimes) * 1e3, static_cast<double>(floorKiB) / 1024);
  bool met = report("session / process floor (median ratio)", median(ratios), "x", "<=", kRatioGoal);
  met &= report("session peak memory", static_cast<double>(peakKiB) / 1024, "MiB", "<=", kMemoryGoalMiB);
  return met ? 0 : 1;
}
