#include "platform/picture_output.h"

namespace kov {

// Placeholders until the picture encoders land.
void writePng(const GraphicsScreen&, const std::string&, int) {}
std::string encodeSixel(const GraphicsScreen&, int, int) { return {}; }
std::string encodeKitty(const GraphicsScreen&, int, int) { return {}; }
std::string kittyQuery() { return {}; }
CellPicture renderCells(const GraphicsScreen&, const GraphicsTextLayer&) { return {}; }

}  // namespace kov
