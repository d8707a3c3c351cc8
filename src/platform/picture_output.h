#pragma once
// Ways of showing or storing the graphics picture.
#include <string>

#include "platform/cell_picture.h"
#include "platform/graphics_screen.h"
#include "platform/text_frame.h"

namespace kov {

// The picture as a 320x200 PNG file; disk failures raise their error.
void writePng(const GraphicsScreen& screen, const std::string& path, int place);
// Sixel data showing the picture scaled to widthPx x heightPx.
std::string encodeSixel(const GraphicsScreen& screen, int widthPx, int heightPx);
// Kitty graphics protocol: the picture placed over columns x rows cells.
std::string encodeKitty(const GraphicsScreen& screen, int columns, int rows);
// The query a terminal answers when it speaks the kitty graphics protocol.
std::string kittyQuery();
// The picture drawn in 80x25 text cells, its text layer as real characters.
CellPicture renderCells(const GraphicsScreen& screen, const GraphicsTextLayer& text);

}  // namespace kov
