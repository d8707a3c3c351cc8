#include "platform/posix_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/errors.h"

namespace kov {
namespace {

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }

  std::optional<uint8_t> peekByte(int place) override {
    fill(place);
    if (pos_ >= len_) return std::nullopt;
    return buffer_[pos_];
  }
  std::optional<uint8_t> readByte(int place) override {
    fill(place);
    if (pos_ >= len_) return std::nullopt;
    return buffer_[pos_++];
  }

 private:
  void fill(int place) {
    if (pos_ < len_ || atEnd_) return;
    ssize_t n;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) raise(diskErrorFromErrno(errno) == ErrorCode::fileNotFound ? ErrorCode::deviceIoError
                                                                           : diskErrorFromErrno(errno),
                     place);
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    if (n == 0) atEnd_ = true;
  }
  int fd_;
  unsigned char buffer_[4096];
  size_t pos_ = 0, len_ = 0;
  bool atEnd_ = false;
};

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(std::string target, std::string temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
  }
  void write(std::string_view bytes, int place) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        raise(diskErrorFromErrno(errno), place);
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  void commit(int place) override {
    if (::fsync(fd_) != 0 && errno != EINVAL) raise(diskErrorFromErrno(errno), place);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) raise(diskErrorFromErrno(errno), place);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) raise(diskErrorFromErrno(errno), place);
    committed_ = true;
  }

 private:
  std::string target_, temp_;
  int fd_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<InputFile> PosixDisk::openForReading(const std::string& name, int place) {
  if (name.empty()) raise(ErrorCode::badFileName, place);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise(diskErrorFromErrno(errno), place);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    raise(ErrorCode::badFileName, place);
  }
  return std::make_unique<PosixInputFile>(fd);
}

std::unique_ptr<OutputFile> PosixDisk::openForWriting(const std::string& name, int place) {
  if (name.empty()) raise(ErrorCode::badFileName, place);
  std::string temp = name + ".kov-tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) raise(diskErrorFromErrno(errno), place);
  ::fchmod(fd, 0644);
  return std::make_unique<PosixOutputFile>(name, temp, fd);
}

void PosixDisk::renameFile(const std::string& from, const std::string& to, int place) {
  if (from.empty() || to.empty()) raise(ErrorCode::badFileName, place);
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) raise(diskErrorFromErrno(errno), place);
  if (from == to) raise(ErrorCode::fileAlreadyExists, place);
  if (::stat(to.c_str(), &st) == 0) raise(ErrorCode::fileAlreadyExists, place);
  if (::rename(from.c_str(), to.c_str()) != 0) raise(diskErrorFromErrno(errno), place);
}

std::vector<std::string> PosixDisk::listFiles(int place) {
  DIR* dir = ::opendir(".");
  if (!dir) raise(diskErrorFromErrno(errno), place);
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    struct stat st {};
    if (::stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace kov
