#include "platform/file_name_case.h"

#include <vector>

#include "platform/errors.h"

namespace kov {
namespace {

// Only the letters A to Z had two cases in the PC's file names.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameInAnyCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

std::unique_ptr<InputFile> openForReadingInAnyCase(Disk& disk, std::string& name, int place) {
  try {
    return disk.openForReading(name, place);
  } catch (const KovError& error) {
    if (error.code() != ErrorCode::fileNotFound) throw;
    std::vector<std::string> files;
    try {
      files = disk.listFiles(place);
    } catch (const KovError&) {
      throw error;  // the name was not found; the listing's trouble is no news
    }
    std::string found;
    int matches = 0;
    for (const std::string& file : files)
      if (sameInAnyCase(file, name) && ++matches == 1) found = file;
    // Two files that differ only in case: the name does not say which.
    if (matches != 1) throw;
    std::unique_ptr<InputFile> file = disk.openForReading(found, place);
    name = found;
    return file;
  }
}

}  // namespace kov
