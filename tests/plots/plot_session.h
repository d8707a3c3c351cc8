#pragma once
// A session on the scripted machine for calling one plot directly: the keys
// it will read, a colour or monochrome colour table, and a data set filled
// by the test.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/session.h"
#include "platform/posix_disk.h"
#include "platform/printer_target.h"
#include "platform/scripted/scripted_machine.h"

namespace kov::testing {

struct PlotSession {
  explicit PlotSession(const std::string& keys, bool monochrome = false)
      : printer("/dev/null"),
        machine(std::make_unique<std::istringstream>(keys), ScriptedMachine::Options{}, printer, disk),
        session(machine) {
    session.monochrome = monochrome;
    session.colours.c = monochrome ? std::array<int, 9>{0, 15, 15, 0, 0, 15, 0, 15, 15}
                                   : std::array<int, 9>{0, 11, 14, 1, 8, 15, 0, 3, 12};
    session.recovery.install();
  }

  // Variable v with its name and one value per subject (group 1 holds all
  // of them unless the test sets the groups).
  void setVariable(int v, const std::string& name, const std::vector<float>& values) {
    DataSet& d = session.data;
    d.variableNames[v] = name;
    if (d.variableCount < static_cast<float>(v)) d.variableCount = static_cast<float>(v);
    d.subjectCount = static_cast<float>(values.size());
    for (size_t s = 0; s < values.size(); ++s) d.values[v][s + 1] = values[s];
    if (d.groupCount == 0) {
      d.groupCount = 1;
      d.groupSizes[1] = static_cast<float>(values.size());
    }
  }

  const GraphicsScreen& picture() const { return session.console.graphics(); }
  // `length` characters of a row (1..25) of the screen from `column`.
  std::string text(int row, int column, size_t length) const {
    return session.console.rowText(row).substr(column - 1, length);
  }
  // Pixels of one colour number, counted over a rectangle (inclusive).
  int count(int colour, int x0 = 0, int y0 = 0, int x1 = GraphicsScreen::kWidth - 1,
            int y1 = GraphicsScreen::kHeight - 1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += picture().pixel(x, y) == colour;
    return n;
  }

  PrinterTarget printer;
  PosixDisk disk;
  ScriptedMachine machine;
  Session session;
};

}  // namespace kov::testing
