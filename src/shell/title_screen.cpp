#include "shell/title_screen.h"

#include <optional>

#include "shell/console.h"

namespace kov {

// A first form: the words and the key wait; the ring and the letters follow.
void showTitleScreen(Console& console) {
  console.clearScreen();
  console.enterGraphics();
  console.graphics().setColours(8, std::nullopt);
  console.locate(25, 1);
  console.write("       Press return to continue");
  console.lineEnd();
  console.locate(20, 32);
  console.write("A");
  console.lineEnd();
  console.locate(21, 31);
  console.write("STATISTICS");
  console.lineEnd();
  console.locate(22, 30);
  console.write("PACKAGE");
  console.lineEnd();
  console.waitKey();
}

}  // namespace kov
