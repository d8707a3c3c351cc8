#include "platform/terminal/ansi_renderer.h"

#include "platform/cp437.h"

namespace kov {

// A first, plain renderer: full repaint of every frame, 16 colours.
AnsiRenderer::AnsiRenderer(Options options) : options_(options) {}

std::string AnsiRenderer::start() const { return "\x1b[?1049h\x1b[?7l\x1b[?25l"; }
std::string AnsiRenderer::stop() const { return "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"; }

void AnsiRenderer::invalidate() { last_.reset(); }
void AnsiRenderer::resize(int rows, int columns) {
  options_.rows = rows;
  options_.columns = columns;
  invalidate();
}

std::string AnsiRenderer::frame(const TextFrame& f) {
  static const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
  std::string out = "\x1b[?25l";
  for (int r = 0; r < kTextRows && r < options_.rows; ++r) {
    out += "\x1b[" + std::to_string(r + 1) + ";1H";
    for (int c = 0; c < kTextColumns; ++c) {
      const Cell& cell = f.cells[r][c];
      out += "\x1b[0;" + std::to_string((cell.fg >= 8 ? 90 : 30) + ansi[cell.fg & 15]) + ";" +
             std::to_string((cell.bg >= 8 ? 100 : 40) + ansi[cell.bg & 15]) + "m";
      appendUtf8(out, cp437ToUnicode(cell.ch));
    }
  }
  out += "\x1b[0m\x1b[" + std::to_string(f.cursorRow) + ";" + std::to_string(f.cursorColumn) + "H";
  if (f.cursorVisible) out += "\x1b[?25h";
  last_ = f;
  return out;
}

std::string AnsiRenderer::cells(const CellPicture&, uint8_t) { return {}; }

}  // namespace kov
