#pragma once
// Brings a value to three decimals before it is shown: every step is done in
// single precision, so the result is the one the screens have always shown
// (losing the rest toward minus infinity; only a thousandths fraction of
// 0.9995 or more moves up).
namespace kov {

float toThreeDecimals(float value);
// The same, raising 6 (overflow) at `place` when a value near the top of the
// single-precision range overflows on its way through the thousands.
float toThreeDecimals(float value, int place);

}  // namespace kov
