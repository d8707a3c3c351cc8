#pragma once
// Where a print statement writes: the screen, the printer or a data file.
// A device takes printable characters and line ends and knows its column;
// wrapping at the line width is the device's own rule.
#include <cstdint>

namespace kov {

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  virtual void putChar(uint8_t ch) = 0;
  virtual void lineEnd() = 0;
  // The column the next character goes to, from 1.
  virtual int column() const = 0;
  // The line width (80 screen and printer, 40 graphics text); 0 for none.
  virtual int width() const = 0;
};

}  // namespace kov
