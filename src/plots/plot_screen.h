#pragma once
// The text parts the two plots share: their three-line header on the text
// screen, labels placed in computed cells of the graphics screen, the closing
// question, and the way back to the text screen.
#include <string_view>

namespace kov {
struct Session;
class Console;

// Clears the screen, sets C2 on C3 with border C4, and writes row 1 a rule
// of 80 dashes, row 2 `titleLine` (80 characters), row 3 another rule, then
// an empty line: the cursor is left at row 6.
void drawPlotHeader(Session& session, std::string_view titleLine);

// Moves the cursor to a cell worked out by a plot. A cell outside rows
// 1..25 or columns 1..40 is an illegal function call (error 5), never moved
// silently to the nearest cell.
void locateLabel(Console& console, int row, int column, int place);

// Returns to the 80-column text screen, cleared.
void leaveGraphics(Console& console);

enum class AnotherPlot {
  quit,     // Q or q: back to the main menu at once, the picture still shown
  again,    // Y or y: the text screen is back; draw another plot
  finished  // anything else: the text screen is back; return to the menu
};

// "To print graph: Press SHIFT and PrtSc" in row 1, the question "Draw
// another plot? Y/N:" in row 2, and what the answer asks for.
AnotherPlot askForAnotherPlot(Console& console);

}  // namespace kov
