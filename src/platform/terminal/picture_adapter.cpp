#include "platform/terminal/picture_adapter.h"

#include "platform/cp437.h"

#if __has_include("platform/picture_output.h")
#include "platform/picture_output.h"
#define KOV_HAVE_PICTURE_OUTPUT 1
#endif

namespace kov::picture {

#ifdef KOV_HAVE_PICTURE_OUTPUT

bool pixelsAvailable() { return true; }
std::string sixel(const GraphicsScreen& s, int w, int h) { return encodeSixel(s, w, h); }
std::string kitty(const GraphicsScreen& s, int columns, int rows) {
  return encodeKitty(s, columns, rows);
}
std::string kittyRemove() { return kittyDelete(); }
CellPicture inCells(const GraphicsScreen& s, const GraphicsTextLayer& t) { return renderCells(s, t); }

#else

bool pixelsAvailable() { return false; }
std::string sixel(const GraphicsScreen&, int, int) { return {}; }
std::string kitty(const GraphicsScreen&, int, int) { return {}; }
std::string kittyRemove() { return {}; }

// The 40-column text layer, each character in the first of its two cells.
CellPicture inCells(const GraphicsScreen& s, const GraphicsTextLayer& t) {
  CellPicture out;
  const uint8_t bg = static_cast<uint8_t>(s.background() & 15);
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c) {
      out[r][c] = GlyphCell{U' ', 15, bg};
      if (c % 2 == 0 && t[r][c / 2] != 0) out[r][c].ch = cp437ToUnicode(t[r][c / 2]);
    }
  return out;
}

#endif

}  // namespace kov::picture
