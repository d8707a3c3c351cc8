#include "dataset/data_menu.h"

#include "dataset/session.h"

namespace kov {

void dataMenu(Session&) {}

}  // namespace kov
