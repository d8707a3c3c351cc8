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
// the picture is used again from its start for each further value, and the
// literal text after the last field used is written up to the next field.
// Raises error 5 (at `place`) for a description without a field, a numeric
// field of more than 24 positions, or a value of the wrong kind for its field
// (a text in a numeric field, a number in a text field).
std::string formatPicture(std::string_view picture, const std::vector<PictureValue>& values, int place);

}  // namespace kov
