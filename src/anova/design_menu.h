#pragma once
// The design menu of the analysis-of-variance front end and the
// designs it offers, run on the file it has opened.

namespace kov {
struct Session;
namespace anova {
struct DesignFile;

// Draws the menu and runs the chosen design until Return alone (or Q) leaves.
void designMenu(Session& session, const DesignFile& file);

}  // namespace anova
}  // namespace kov
