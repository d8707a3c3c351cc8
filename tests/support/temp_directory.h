#pragma once
// A fresh temporary directory that is also the working directory while it
// lives, so the program's relative file names land in it; on destruction the
// previous working directory comes back and the directory is removed.
#include <string>
#include <vector>

namespace kov::testing {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return dir_; }

  void writeFile(const std::string& name, const std::string& bytes) const;
  // The file's bytes; empty when it does not exist.
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // Names of the files in the directory, sorted.
  std::vector<std::string> files() const;

 private:
  std::string dir_;
  std::string previousDir_;
};

}  // namespace kov::testing
