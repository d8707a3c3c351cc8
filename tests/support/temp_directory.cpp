#include "support/temp_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kov::testing {

TempDirectory::TempDirectory() {
  char tmpl[] = "/tmp/kov-test-XXXXXX";
  const char* made = ::mkdtemp(tmpl);
  if (made == nullptr) throw std::runtime_error("cannot make a temporary directory");
  dir_ = made;
  previousDir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previousDir_, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void TempDirectory::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
}

std::string TempDirectory::readFile(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDirectory::fileExists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }

std::vector<std::string> TempDirectory::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kov::testing
