#include "program/report_pieces.h"

#include <charconv>
#include <cstdlib>

#include "platform/cp437.h"

namespace kov {

std::string MemoryPrinter::text() const {
  std::string text;
  text.reserve(bytes_.size());
  for (size_t i = 0; i < bytes_.size(); ++i)
    if (!(bytes_[i] == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n')) text += bytes_[i];
  return text;
}

double figure(float value) {
  char digits[32];
  const auto [end, failed] = std::to_chars(digits, digits + sizeof digits - 1, value);
  if (failed != std::errc()) return value;
  *end = '\0';
  return std::strtod(digits, nullptr);
}

std::string shownName(const std::string& cp437) { return cp437ToUtf8(cp437); }

}  // namespace kov
