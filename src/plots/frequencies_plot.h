#pragma once
// Main-menu choice 5: a frequency polygon of one variable for each group.
namespace kov {
struct Session;
void frequenciesPlot(Session& session);
}  // namespace kov
