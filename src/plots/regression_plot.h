#pragma once
// Main-menu choice 3: the scatter plot of two variables with the least-
// squares line of Y on X, drawn from the correlation results (with the data
// points) or from statistics typed at the keyboard (line and means only).
namespace kov {
struct Session;

void regressionPlot(Session& session);

enum class StatisticsEntry { entered, cancelled };

// Reads the five statistics of session.plotStatistics from the keyboard. Q
// at the first question cancels and leaves them all unchanged.
StatisticsEntry enterPlotStatistics(Session& session);

}  // namespace kov
