#pragma once
// A pause of a few seconds after a completion message, so that it can be
// read before the next screen replaces it. The keyboard is not read.
#include "platform/machine.h"

namespace kov {

// Waits until the clock's seconds have moved on by three from a start at
// second 56 or earlier (so the comparison never wraps into the next minute):
// between 2 and 3 seconds, plus up to 3 more when called at 57..59.
void pauseForReading(Clock& clock);

}  // namespace kov
