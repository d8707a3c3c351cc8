// How many bytes the terminal display sends for a realistic run of screens:
// a menu, a file name typed key by key, a listing that scrolls, a report
// screen. Compared with repainting every frame whole, and with a lower bound:
// for each run of changed cells one cursor placement, one colour change
// where the colours change, and the UTF-8 bytes of its characters. The
// display must stay within twice the lower bound.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/ansi_renderer.h"

using namespace kov;

namespace {

struct Pen {
  uint8_t fg = 15, bg = 0;
};

// A little console: enough of the real one's rules to make realistic frames.
class Screen {
 public:
  Screen() { clear(); }
  void clear() {
    for (auto& row : f.cells) row.fill(Cell{' ', pen.fg, pen.bg});
    f.cursorRow = f.cursorColumn = 1;
  }
  void at(int row, int column) {
    f.cursorRow = row;
    f.cursorColumn = column;
  }
  void write(const std::string& text) {
    for (unsigned char c : text) {
      f.cells[f.cursorRow - 1][f.cursorColumn - 1] = Cell{c, pen.fg, pen.bg};
      if (++f.cursorColumn > kTextColumns) newLine();
    }
  }
  void line(const std::string& text) {
    write(text);
    newLine();
  }
  void newLine() {
    f.cursorColumn = 1;
    if (f.cursorRow >= 24) {
      for (int r = 0; r < 23; ++r) f.cells[r] = f.cells[r + 1];
      f.cells[23].fill(Cell{' ', pen.fg, pen.bg});
      f.cursorRow = 24;
    } else {
      ++f.cursorRow;
    }
  }
  TextFrame f;
  Pen pen;
};

void header(Screen& s, const std::string& title) {
  s.pen = {14, 1};
  s.clear();
  s.f.border = 8;
  s.line(std::string(80, '-'));
  std::string t = std::string((80 - title.size()) / 2, ' ') + title;
  t.resize(80, ' ');
  s.line(t);
  s.line(std::string(80, '-'));
  s.pen = {15, 0};
}

std::vector<TextFrame> script() {
  std::vector<TextFrame> frames;
  Screen s;
  s.f.cursorVisible = true;
  header(s, "MAIN MENU");
  s.at(8, 8);
  s.write("This package has the following programs: ");
  s.at(9, 8);
  s.write(std::string(58, '\xC4'));
  const char* choices[] = {"1. Data Input and File Loading  ", "2. Correlation program",
                           "3. Regression plot", "4. T-test programs", "5. Frequencies plot",
                           "6. Analysis of variance", "7. Help", "8. To exit programs"};
  for (int i = 0; i < 8; ++i) {
    s.pen = {14, 0};
    s.at(10 + i, 18);
    s.write(choices[i]);
    if (i == 0) {
      s.pen = {15, 1};
      s.write("(Do me first)");
    }
  }
  s.pen = {15, 0};
  s.at(18, 8);
  s.write(std::string(58, '\xC4'));
  s.pen = {14, 0};
  s.at(22, 22);
  s.write("Press Q to exit any routine");
  s.pen = {15, 0};
  s.at(20, 8);
  s.write("Type the number of your choice, and then press return :");
  s.write("1");
  s.at(20, 63);
  frames.push_back(s.f);
  s.write("1");
  s.at(20, 63);
  frames.push_back(s.f);

  // The data menu's file name, typed key by key.
  header(s, "DATA INPUT AND FILE LOADING");
  s.at(6, 1);
  s.line("You may enter data from the keyboard or read a data file from the disk.");
  s.write("Input data file name (press RETURN for directory). ? ");
  frames.push_back(s.f);
  for (char c : std::string("SAMPLE.DAT")) {
    s.write(std::string(1, c));
    frames.push_back(s.f);
  }
  s.newLine();
  s.pen = {0, 3};
  s.at(s.f.cursorRow, 30);
  s.write("  READING  ");
  s.pen = {15, 0};
  frames.push_back(s.f);

  // A listing that scrolls line by line.
  header(s, "DATA LISTING");
  s.at(6, 1);
  frames.push_back(s.f);
  for (int subject = 1; subject <= 40; ++subject) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%4d %10.2f %10.2f %10.2f %10.2f %10.2f", subject,
                  subject * 1.5, 100.0 / subject, subject * 3.25, 7.0 + subject % 5, subject * 0.1);
    s.line(buf);
    frames.push_back(s.f);
  }
  // A report screen, then its press-return question answered.
  header(s, "CORRELATION MATRIX");
  s.at(6, 1);
  s.pen = {12, 0};
  s.line("The means, standard deviations and correlations of all variables:");
  s.pen = {15, 0};
  for (int r = 0; r < 10; ++r) {
    std::string row;
    for (int c = 0; c <= r; ++c) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%7.3f", r == c ? 1.0 : 0.1 * ((r * 7 + c * 3) % 9));
      row += buf;
    }
    s.line(row);
  }
  s.write("To return to main menu, PRESS RETURN ");
  frames.push_back(s.f);
  return frames;
}

// The lower bound for bringing `before` (nothing known when null) to
// `after`; the colours in effect carry over from frame to frame.
bool known = false;
Cell pen;
size_t lowerBound(const TextFrame* before, const TextFrame& after) {
  size_t bytes = 0;
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c) {
      const Cell& cell = after.cells[r][c];
      if (before && before->cells[r][c] == cell) continue;
      bool runStart = c == 0 || (before && before->cells[r][c - 1] == after.cells[r][c - 1]);
      if (runStart) {
        // CUP in its shortest form: ESC [ row ; column H, a 1 left out.
        bytes += 3 + (r > 0 ? std::to_string(r + 1).size() : 0) +
                 (c > 0 ? 1 + std::to_string(c + 1).size() : 0);
      }
      if (!known || pen.fg != cell.fg || pen.bg != cell.bg) {
        int parts = (!known || pen.fg != cell.fg) + (!known || pen.bg != cell.bg);
        bytes += 3 + 2 * parts + (parts - 1);  // ESC [ 93;44 m
        pen = cell;
        known = true;
      }
      std::string utf8;
      appendUtf8(utf8, cp437ToUnicode(cell.ch));
      bytes += utf8.size();
    }
  return bytes;
}

}  // namespace

int main() {
  const std::vector<TextFrame> frames = script();
  AnsiRenderer diffed({25, 80, false, false});
  AnsiRenderer whole({25, 80, false, false});
  size_t sent = 0, repaint = 0, bound = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string bytes = diffed.frame(frames[i]);
    sent += bytes.size();
    whole.invalidate();
    repaint += whole.frame(frames[i]).size();
    size_t b = lowerBound(i == 0 ? nullptr : &frames[i - 1], frames[i]);
    bound += b;
    if (getenv("BENCH_VERBOSE")) std::printf("frame %zu: sent %zu bound %zu\n", i, bytes.size(), b);
  }
  double ratio = static_cast<double>(sent) / static_cast<double>(bound);
  std::printf("bench_display: %zu frames\n", frames.size());
  std::printf("  sent (diffed)        %8zu bytes\n", sent);
  std::printf("  full repaint         %8zu bytes\n", repaint);
  std::printf("  lower bound          %8zu bytes\n", bound);
  std::printf("  sent / lower bound   %8.2f (must stay within 2.00)\n", ratio);
  std::printf("  sent / full repaint  %8.2f\n", static_cast<double>(sent) / static_cast<double>(repaint));
  return ratio <= 2.0 ? 0 : 1;
}
