// Writes the benchmarks' data file and scripted sessions into a directory,
// for tools that run the program on them outside a benchmark (the code
// order of scripts/order-hot-code is taken from these sessions).
//
//   session_files DIR    writes DIR/BENCH.DAT and DIR/{session,listing,reports}.keys
#include <fstream>
#include <string>

#include "session_script.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
  };
  using namespace kov::bench;
  const bool written = write("BENCH.DAT", benchDataFile()) && write("session.keys", sessionKeys()) &&
                       write("listing.keys", sessionWithListingKeys()) &&
                       write("reports.keys", sessionWithReportsKeys());
  return written ? 0 : 1;
}
