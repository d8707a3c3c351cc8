#pragma once
// Everything the programs of a run share: the machine and its console, the
// data set, the colours and flags, and the records one program leaves for
// the next. Routines take Session&; there are no globals.
#include <array>
#include <string>

#include "dataset/data_set.h"
#include "shell/console.h"
#include "shell/error_recovery.h"

namespace kov {

// C1..C8, the text colours of every screen (entry 0 unused).
struct ColourTable {
  std::array<int, 9> c{};
  int operator[](int i) const { return c[i]; }
};

// Means, standard deviations (divisor N) and correlations of the last
// correlation run, indexed from 1.
struct CorrelationResults {
  std::array<float, DataSet::kMaxVariables + 1> means{};
  std::array<float, DataSet::kMaxVariables + 1> standardDeviations{};
  std::array<std::array<float, DataSet::kMaxVariables + 1>, DataSet::kMaxVariables + 1> correlations{};
};

// The variables last chosen by name, and the names as typed.
struct VariableSelection {
  float xIndex = 0;
  float yIndex = 0;
  std::string xName;
  std::string yName;
};

// Axis tops, scales and colours of a plot.
struct PlotFrame {
  float xTop = 0;
  float yTop = 0;
  float xScale = 0;
  float yScale = 0;
  int markColour = 3;
  int axisColour = 3;
};

// The statistics the regression plot draws its line from, from the
// correlation results or typed in.
struct PlotStatistics {
  float meanX = 0, meanY = 0;
  float sdX = 0, sdY = 0;
  float correlation = 0;
};

struct Session {
  explicit Session(Machine& m) : machine(m), console(m), recovery(console) {}

  Machine& machine;
  Console console;
  ErrorRecovery recovery;
  DataSet data;
  ColourTable colours;
  bool monochrome = false;
  bool printerCopy = false;
  CorrelationResults correlation;
  VariableSelection selection;
  PlotFrame plotFrame;
  PlotStatistics plotStatistics;
};

}  // namespace kov
