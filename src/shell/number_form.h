#pragma once
// The general number form: how a number is written when no picture is given.
// A sign position ("-" or a blank), the number rounded half up to 7
// significant digits in fixed or scientific notation, and a trailing blank.
#include <string>

namespace kov {

std::string generalNumberForm(float value);
std::string generalNumberForm(long value);  // whole numbers held as integers

}  // namespace kov
