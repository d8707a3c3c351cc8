#include "shell/pictures.h"

#include <cstdio>

#include "platform/errors.h"

namespace kov {

// A first form: "#" fields with an optional point. The full grammar follows.
std::string formatPicture(std::string_view picture, const std::vector<PictureValue>& values, int place) {
  size_t hash = picture.find('#');
  if (hash == std::string_view::npos) raise(ErrorCode::illegalFunctionCall, place);
  size_t end = hash;
  while (end < picture.size() && (picture[end] == '#' || picture[end] == '.')) ++end;
  std::string_view field = picture.substr(hash, end - hash);
  size_t point = field.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(field.size() - point - 1);
  std::string out;
  for (const auto& v : values) {
    out += picture.substr(0, hash);
    char buf[64];
    float f = std::holds_alternative<float>(v) ? std::get<float>(v) : 0.0f;
    std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(field.size()), decimals, static_cast<double>(f));
    out += buf;
    out += picture.substr(end);
  }
  return out;
}

}  // namespace kov
