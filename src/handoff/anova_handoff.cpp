#include "handoff/anova_handoff.h"

#include "dataset/session.h"

namespace kov {

void anovaHandOff(Session&) {}

}  // namespace kov
