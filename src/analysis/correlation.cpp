#include "analysis/correlation.h"

#include "dataset/session.h"

namespace kov {

void correlationProgram(Session&) {}

}  // namespace kov
