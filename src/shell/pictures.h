#pragma once
// Pictures: field descriptions such as "####.##" with which values are
// written. A user can type any picture, so every description is safe: it
// gives bounded output or raises error 5.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kov {

using PictureValue = std::variant<float, std::string>;

// The text one output statement writes for these values with this picture;
// the picture is used again from its start for each further value. Raises
// error 5 (at `place`) for a description without a field or a numeric field
// of more than 24 positions.
std::string formatPicture(std::string_view picture, const std::vector<PictureValue>& values, int place);

}  // namespace kov
