#pragma once
// Composes the bytes that show a frame on an xterm-like terminal. It keeps
// what it last sent and sends only what changed; the caller writes the bytes
// in one write().
#include <optional>
#include <string>

#include "platform/cell_picture.h"
#include "platform/text_frame.h"

namespace kov {

class AnsiRenderer {
 public:
  struct Options {
    int rows = 25;          // the terminal's size
    int columns = 80;
    bool trueColour = false;  // 24-bit SGR colours (COLORTERM truecolor/24bit)
    bool noColour = false;    // NO_COLOR: no colours at all
  };

  explicit AnsiRenderer(Options options);

  // Sequences that take over the terminal (alternate screen, autowrap off...).
  std::string start() const;
  // Sequences that give it back as it was.
  std::string stop() const;
  // The bytes that bring the terminal from what was last sent to this frame.
  std::string frame(const TextFrame& frame);
  // The same for a picture drawn in cells.
  std::string cells(const CellPicture& picture, uint8_t border);
  // The next frame is sent whole (after a resize, a resume, or a picture).
  void invalidate();
  void resize(int rows, int columns);
  const Options& options() const { return options_; }

 private:
  Options options_;
  std::optional<TextFrame> last_;
};

}  // namespace kov
