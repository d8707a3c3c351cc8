#pragma once
// The title picture shown at start-up on colour monitors: a filled ring with
// the name KOV over its left half, three words, and a wait for any key.
namespace kov {
class Console;
void showTitleScreen(Console& console);
}  // namespace kov
