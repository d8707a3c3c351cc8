#pragma once
// The disk: the current directory of the real file system.
#include "platform/machine.h"

namespace kov {

class PosixDisk : public Disk {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& name, int place) override;
  std::unique_ptr<OutputFile> openForWriting(const std::string& name, int place) override;
  void renameFile(const std::string& from, const std::string& to, int place) override;
  std::vector<std::string> listFiles(int place) override;
};

}  // namespace kov
