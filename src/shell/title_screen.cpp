#include "shell/title_screen.h"

#include "shell/console.h"

namespace kov {

void showTitleScreen(Console&) {}

}  // namespace kov
