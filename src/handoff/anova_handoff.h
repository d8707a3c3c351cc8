#pragma once
// Main-menu choice 6: writes the hand-off file for the outside analysis-of-variance front end and ends the program.
namespace kov {
struct Session;
void anovaHandOff(Session& session);
}  // namespace kov
