#pragma once
// The real terminal as the program's machine: raw keyboard input through
// the key decoder, the text screen through the diffing ANSI renderer,
// pictures as sixel, kitty graphics or text cells, the time of day.
//
//   PrinterTarget printer(target);
//   PosixDisk disk;
//   TerminalMachine machine(options, printer, disk);
//   machine.start();   // takes over the terminal; throws when there is none
//   ... run the program on `machine` ...
//   machine.stop();    // gives it back (the destructor does it too)
//
// The terminal is given back on every way out: stop(), the destructor
// (exceptions), exit(), SIGINT/SIGTERM/SIGHUP and every other signal whose
// default ends the process, even while a system call is blocked (the
// terminal is restored, then the process ends by that signal), and crash
// signals. Ctrl+Z (byte 26) and
// SIGTSTP suspend; the screen is redrawn on resume and after a resize.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/noticed_printer.h"
#include "platform/terminal/ansi_renderer.h"
#include "platform/terminal/graphics_probe.h"
#include "platform/terminal/restore_stack.h"

namespace kov {

struct TerminalOptions {
  GraphicsMode graphics = GraphicsMode::automatic;  // --graphics
  // Exact CGA colours: COLORTERM says truecolor or 24bit.
  bool trueColour = colourTermIsTrueColour();
  // No colours at all: NO_COLOR is set and not empty.
  bool noColour = noColourRequested();
  // The environment says we run inside tmux or screen (TMUX, STY, or TERM
  // screen* or tmux*).
  bool multiplexer = insideMultiplexer();
  int inputFd = STDIN_FILENO;
  int outputFd = STDOUT_FILENO;

  static bool colourTermIsTrueColour();
  static bool noColourRequested();
  static bool insideMultiplexer();
};

class TerminalMachine : public Machine {
 public:
  TerminalMachine(TerminalOptions options, PrinterPort& printer, Disk& disk);
  ~TerminalMachine() override;
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  // Takes over the terminal: raw mode, alternate screen, signal handlers,
  // and the queries whose answers choose how pictures are shown. Throws
  // std::runtime_error when input or output is not a terminal.
  void start();
  // Gives the terminal back as it was found. Safe to call more than once.
  void stop();

  Display& display() override { return display_; }
  Keyboard& keyboard() override { return keyboard_; }
  Clock& clock() override { return clock_; }
  PrinterPort& printer() override { return noticedPrinter_; }
  Disk& disk() override { return disk_; }

  // What the terminal's answers say so far (for tests and diagnostics).
  const GraphicsProbe& probe() const { return probe_; }
  // A key if one has arrived, without waiting for one (for tests: what the
  // decoder made of the bytes so far).
  std::optional<Key> pollKey();

 private:
  class TerminalDisplay : public Display {
   public:
    explicit TerminalDisplay(TerminalMachine& m) : m_(m) {}
    void showText(const TextFrame& frame) override { m_.showText(frame); }
    void showGraphics(const GraphicsScreen& s, const GraphicsTextLayer& t) override { m_.showGraphics(s, t); }
    void beep() override { m_.beep(); }
    void showNotice(const std::string& text) override { m_.showNotice(text, false); }
    void showNoticeUntilKey(const std::string& text) override { m_.showNotice(text, true); }

   private:
    TerminalMachine& m_;
  };
  class TerminalKeyboard : public Keyboard {
   public:
    explicit TerminalKeyboard(TerminalMachine& m) : m_(m) {}
    Key waitKey() override { return m_.waitKey(); }
    void discardTypeAhead() override { m_.discardTypeAhead(); }

   private:
    TerminalMachine& m_;
  };
  class TerminalClock : public Clock {
   public:
    explicit TerminalClock(TerminalMachine& m) : m_(m) {}
    int seconds() override;
    void waitForTick() override { m_.waitForTick(); }

   private:
    TerminalMachine& m_;
  };

  void enterTerminal();
  void showText(const TextFrame& frame);
  void showGraphics(const GraphicsScreen& screen, const GraphicsTextLayer& text);
  // How pictures are shown, decided once, at the first picture: in the
  // automatic mode after the terminal's answers to the probe (or their wait).
  void decidePictureMode();
  // The last picture in the decided mode, composed and sent in one update.
  void sendPicture();
  void setKittyPlaced(bool placed);
  void beep();
  // A notice until the next key, and for 3 seconds at most unless `untilKey`.
  void showNotice(const std::string& text, bool untilKey);
  // The notice gone and the screen shown as it is under it.
  void endNotice();
  // Milliseconds until the notice is due to go; -1 when none is shown.
  int noticeMillisecondsLeft() const;
  // The screen shown again as it is now: the picture or the text frame.
  void showAgain();
  Key waitKey();
  void discardTypeAhead();
  void waitForTick();

  // Waits at most timeoutMs (-1: as long as it takes) for input or an
  // event, then acts on what came: keys are queued, answers are noted,
  // signals are handled. Returns whether any input was read.
  bool pump(int timeoutMs);
  void feedDecoder(const char* bytes, size_t count);
  void takeKeys(const std::vector<Key>& keys);
  void handleEvents();
  void suspend();
  void redraw();
  void readSize();
  [[noreturn]] void endBySignal(int sig);
  void send(const std::string& bytes);

  TerminalOptions options_;
  PrinterPort& printer_;
  Disk& disk_;
  TerminalDisplay display_{*this};
  TerminalKeyboard keyboard_{*this};
  TerminalClock clock_{*this};
  NoticedPrinter noticedPrinter_{printer_, display_};

  AnsiRenderer renderer_;
  KeyDecoder decoder_;
  GraphicsProbe probe_;
  std::deque<Key> keys_;
  std::chrono::steady_clock::time_point decoderClock_;
  termios original_{};
  termios raw_{};
  bool started_ = false;
  bool stopping_ = false;
  RestoreStack process_;                  // signal handlers, exit hook
  RestoreStack terminal_;                 // raw mode, screen modes; undone on suspend too
  int pixelWidth_ = 0, pixelHeight_ = 0;  // from TIOCGWINSZ, 0 when unknown

  // What is on the screen, to show again after a resize or a resume.
  std::optional<TextFrame> lastFrame_;
  std::unique_ptr<GraphicsScreen> lastPicture_;
  GraphicsTextLayer lastTextLayer_{};
  bool pictureShown_ = false;                                         // the last thing shown was the picture
  bool pictureSent_ = false;                                          // lastPicture_ is what the terminal shows
  bool kittyPlaced_ = false;                                          // a kitty image lies over the cells
  bool kittyQuerySent_ = false;                                       // and its answers are not all in yet
  std::optional<GraphicsMode> mode_;                                  // decided when a picture is first shown
  std::optional<std::chrono::steady_clock::time_point> noticeUntil_;  // a notice is shown
  bool noticeUntilKey_ = false;                                       // and no time ends it
};

}  // namespace kov
