#include "shell/pause.h"

namespace kov {

void pauseForReading(Clock& clock) {
  while (clock.seconds() > 56) clock.waitForTick();
  const int start = clock.seconds();
  while (clock.seconds() < start + 3) clock.waitForTick();
}

}  // namespace kov
