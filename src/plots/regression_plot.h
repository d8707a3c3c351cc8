#pragma once
// Main-menu choice 3: the scatter plot of two variables with their regression line.
namespace kov {
struct Session;
void regressionPlot(Session& session);
}  // namespace kov
