#pragma once
// Where the printer port's bytes go: a file, appended one job after another
// (KOV.PRN by default), or "|COMMAND", each job piped to COMMAND.
#include <string>

#include "platform/machine.h"

namespace kov {

class PrinterTarget : public PrinterPort {
 public:
  explicit PrinterTarget(std::string target);
  ~PrinterTarget() override;
  void send(std::string_view bytes, int place) override;
  void endJob(int place) override;

 private:
  std::string target_;
  std::string job_;  // bytes of the job in progress
};

}  // namespace kov
