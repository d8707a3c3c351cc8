#include "dataset/program_header.h"

#include <string>

#include "dataset/session.h"

namespace kov {

void drawProgramHeader(Session& s, std::string_view titleLine, Border border) {
  Console& con = s.console;
  con.clearScreen();
  con.setColours(s.colours[2], s.colours[3]);
  if (border == Border::setC4) con.setColours(std::nullopt, std::nullopt, s.colours[4]);
  std::string rule(80, '-');
  std::string title(titleLine);
  title.resize(80, ' ');
  // Each row is placed explicitly; the 80th character of row 3 moves the
  // cursor on and its line end leaves row 4 empty.
  const std::string* rows[3] = {&rule, &title, &rule};
  for (int r = 0; r < 3; ++r) {
    con.locate(r + 1, 1);
    con.write(*rows[r]);
    con.lineEnd();
  }
}

void showComputingLabel(Session& s) {
  s.console.setColours(s.colours[6], s.colours[7]);
  s.console.locate(std::nullopt, 30);
  s.console.write("  Computing  ");
  s.console.lineEnd();
}

std::string fittedName(const std::string& name, size_t width) {
  std::string out = name.substr(0, width);
  out.resize(width, ' ');
  return out;
}

void writeLinesAt(Session& s, int column, std::initializer_list<std::string_view> lines, bool endLast) {
  size_t i = 0;
  for (std::string_view line : lines) {
    s.console.locate(std::nullopt, column);
    s.console.write(line);
    if (++i < lines.size() || endLast) s.console.lineEnd();
  }
}

}  // namespace kov
