#pragma once
// The terminal's way to the picture encoders. Where the encoders are not
// built in, pixels are not offered and the picture is shown as its text
// layer in cells.
#include <string>

#include "platform/cell_picture.h"
#include "platform/graphics_screen.h"
#include "platform/text_frame.h"

namespace kov::picture {

bool pixelsAvailable();
std::string sixel(const GraphicsScreen& screen, int widthPx, int heightPx);
std::string kitty(const GraphicsScreen& screen, int columns, int rows);
std::string kittyRemove();
CellPicture inCells(const GraphicsScreen& screen, const GraphicsTextLayer& text);

}  // namespace kov::picture
