#include "platform/graphics_screen.h"

#include "platform/errors.h"

namespace kov {

Rgb cgaColour(int index) {
  static constexpr Rgb table[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  return table[index & 15];
}

void GraphicsScreen::enterGraphics() {
  clear();
  currentX_ = kWidth / 2;
  currentY_ = kHeight / 2;
}

void GraphicsScreen::clear() {
  for (auto& row : pixels_) row.fill(0);
}

void GraphicsScreen::setColours(std::optional<int> background, std::optional<int> palette) {
  if (background) background_ = *background & 15;
  if (palette) palette_ = *palette & 1;
}

Rgb GraphicsScreen::shownColour(int colourNumber) const {
  if (colourNumber == 0) return cgaColour(background_);
  // Palette 0: green, red, brown; palette 1: cyan, magenta, white (light grey);
  // a background of 8 or more selects the bright forms.
  static constexpr int normal[2][3] = {{2, 4, 6}, {3, 5, 7}};
  static constexpr int bright[2][3] = {{10, 12, 14}, {11, 13, 15}};
  const auto& set = background_ >= 8 ? bright : normal;
  return cgaColour(set[palette_][(colourNumber - 1) & 3 % 3]);
}

void GraphicsScreen::setPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[y][x] = static_cast<uint8_t>(colour & 3);
}

void GraphicsScreen::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void GraphicsScreen::lineTo(int x, int y, int colour, int place) {
  if (colour < 0 || colour > 3) raise(ErrorCode::illegalFunctionCall, place);
  setPixel(x, y, colour);  // placeholder until the line drawing lands
  moveTo(x, y);
}

void GraphicsScreen::plotPoint(int x, int y, int colour, int place) {
  if (colour < 0 || colour > 3) raise(ErrorCode::illegalFunctionCall, place);
  setPixel(x, y, colour);
  moveTo(x, y);
}

void GraphicsScreen::drawCircle(int, int, int, int colour, int place, std::optional<double>,
                                std::optional<double>, std::optional<double>) {
  if (colour < 0 || colour > 3) raise(ErrorCode::illegalFunctionCall, place);
}

void GraphicsScreen::fillArea(int, int, int fillColour, std::optional<int>, int place) {
  if (fillColour < 0 || fillColour > 3) raise(ErrorCode::illegalFunctionCall, place);
}

void GraphicsScreen::drawCharacter(int row, int column, uint8_t) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) setPixel((column - 1) * 8 + x, (row - 1) * 8 + y, 0);
}

}  // namespace kov
