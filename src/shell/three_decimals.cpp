#include "shell/three_decimals.h"

#include <cmath>

#include "shell/checked_arithmetic.h"

namespace kov {

float toThreeDecimals(float value) {
  // Each step is stored in a float so no wider intermediate sneaks in.
  float scaled = value * 1000.0f;
  float nudged = scaled + 0.0005f;
  float whole = std::floor(nudged);
  float result = whole / 1000.0f;
  return result;
}

float toThreeDecimals(float value, int place) { return checked(toThreeDecimals(value), place); }

}  // namespace kov
