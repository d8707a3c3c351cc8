#include "platform/printer_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace kov {

PrinterTarget::PrinterTarget(std::string target) : target_(std::move(target)) {}

PrinterTarget::~PrinterTarget() {
  if (!job_.empty()) {
    try {
      endJob(0);
    } catch (...) {
    }
  }
}

void PrinterTarget::send(std::string_view bytes, int) { job_ += bytes; }

void PrinterTarget::endJob(int place) {
  std::string job;
  job.swap(job_);
  if (job.empty()) return;
  int fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) raise(ErrorCode::deviceFault, place);
  std::string_view rest = job;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      raise(errno == ENOSPC ? ErrorCode::outOfPaper : ErrorCode::deviceFault, place);
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

}  // namespace kov
