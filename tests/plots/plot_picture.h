#pragma once
// Looking at what a plot left on the screen of a RoutineSession: the picture,
// text cells and pixel counts.
#include <string>

#include "support/routine_session.h"

namespace kov::testing {

inline const GraphicsScreen& picture(const RoutineSession& p) { return p.session().console.graphics(); }

// `length` characters of a row (1..25) of the screen from `column`.
inline std::string textAt(const RoutineSession& p, int row, int column, size_t length) {
  return p.session().console.rowText(row).substr(column - 1, length);
}

// Pixels of one colour number, counted over a rectangle (inclusive).
inline int pixelCount(const RoutineSession& p, int colour, int x0 = 0, int y0 = 0, int x1 = GraphicsScreen::kWidth - 1,
                      int y1 = GraphicsScreen::kHeight - 1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += picture(p).pixel(x, y) == colour;
  return n;
}

}  // namespace kov::testing
