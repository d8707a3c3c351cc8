#pragma once
// The built-in table of one-tailed critical values of Student's t at the .05
// level, and the verdict both t-tests end with.
#include <array>
#include <string_view>

#include "shell/output_device.h"

namespace kov {
struct Session;
class Console;

// Entries 1..20 belong to 1..20 degrees of freedom, 21..25 to 25, 30, 40, 60
// and 120; entry 0 is unused.
inline constexpr std::array<float, 26> tCriticalValues = {0.0f,  6.31f, 2.92f, 2.35f, 2.13f, 2.02f, 1.94f, 1.90f, 1.86f,
                                                          1.83f, 1.81f, 1.80f, 1.78f, 1.77f, 1.76f, 1.75f, 1.75f, 1.74f,
                                                          1.73f, 1.73f, 1.72f, 1.71f, 1.70f, 1.68f, 1.67f, 1.66f};

// The table entry for df: the largest tabulated df not above it, 120 for
// every larger df. A df below 1 (which the tests never reach, their
// statistics fail first) takes entry 1 so the table is never left.
int tCriticalIndex(float df);

// The lines of the verdict from its empty line on: t and df, the critical
// value, and the sentence; on the screen and for kov --report alike.
void writeTDecision(OutputDevice& out, float t, float df, std::string_view testedQuantity, float comparisonValue);

// Whether |t| exceeds the critical value for df.
bool tExceedsCritical(float t, float df);

// Writes t, df, the critical value and the verdict sentences ("Yes" when
// |t| exceeds the critical value, "No" otherwise, equality included), then
// waits for Return. t has already been brought to three decimals.
void reportTDecision(Session& session, float t, float df, std::string_view testedQuantity, float comparisonValue);

// An empty line, "To return to the menu, press Return", and the wait for it:
// how a t-test's screen ends.
void waitForReturnToMenu(Console& console);

}  // namespace kov
