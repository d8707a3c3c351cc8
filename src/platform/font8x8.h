#pragma once
// The 8x8 character shapes of the graphics screen: all 256 characters of
// code page 437, drawn for this program. Each glyph is 8 rows, top first;
// in each row bit 7 is the leftmost pixel.
#include <array>
#include <cstdint>

namespace kov {

using Glyph8x8 = std::array<uint8_t, 8>;

const Glyph8x8& font8x8Glyph(uint8_t ch);

}  // namespace kov
