#pragma once
// A file to read that is a string in memory: its bytes one at a time, as a
// file of the disk gives them without a buffer of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/machine.h"

namespace kov::testing {

class MemoryFile : public InputFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<uint8_t> peekByte(int) override {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[pos_]);
  }
  std::optional<uint8_t> readByte(int) override {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  // What is not read yet.
  std::string rest() const { return bytes_.substr(pos_); }

 protected:
  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace kov::testing
