#include "analysis/t_test_menu.h"

#include "dataset/session.h"

namespace kov {

void tTestMenu(Session&) {}

}  // namespace kov
