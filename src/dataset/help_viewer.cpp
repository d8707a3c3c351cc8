#include "dataset/help_viewer.h"

#include "dataset/session.h"

namespace kov {

void showHelp(Session&) {}

}  // namespace kov
