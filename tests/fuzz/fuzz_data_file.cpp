// The data file reader and the loader on any bytes: the reading rules never
// fail but with 62 (the file ended before an item), never read past a code
// 26, and a whole load through the menus never ends in the fatal report.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dataset/data_file_loading.h"
#include "fuzz_support.h"

using namespace kov;

namespace {

// The reading rules alone, as both load modes use them.
void readDirectly(const std::string& bytes, bool withHeader, const std::string& delimiter) {
  fuzz::MemoryDisk disk;
  disk.files["F.DAT"] = bytes;
  auto file = disk.openForReading("F.DAT", 1);
  DataFileReader reader(*file);
  DataSet data;
  int variables = 3, subjects = 5;
  try {
    if (withHeader) {
      const DataFileHeader header = parseHeader(reader.readTextItem(1));
      data.variableCount = header.variableCount;
      data.subjectCount = header.subjectCount;
      variables = variablesIn(data);
      subjects = subjectsIn(data);
      for (int v = 1; v <= variables; ++v) {
        const std::string name = reader.readTextItem(2);
        fuzz::check(name.size() <= DataFileReader::kMaxItem, "a text item is at most 255 characters");
        fuzz::check(name.find('\x1a') == std::string::npos, "nothing after a code 26 is read");
      }
    }
    readValues(reader, data, variables, subjects, delimiter, 3);
  } catch (const KovError& e) {
    fuzz::check(e.code() == ErrorCode::inputPastEnd, "reading fails only past the end (62)");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* delimiters[] = {" ", ",", ";", "\t"};
  readDirectly(bytes, control & 1, delimiters[(control >> 1) & 3]);

  // The whole load from the data menu (a monochrome monitor: no title
  // screen to wait through), then back to the main menu and out;
  // extra Returns and a "q" answer whatever the recovery asks.
  fuzz::MemoryDisk disk;
  disk.files["F.DAT"] = bytes;
  DataSet set;
  const fuzz::Ending ending = fuzz::runProgram("n\r1\r1\rF.DAT\rq\r\r\r\r8\r", disk, set);
  fuzz::check(ending != fuzz::Ending::fatal, "a load never ends the program");
  return 0;
}
