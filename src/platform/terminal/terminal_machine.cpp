#include "platform/terminal/terminal_machine.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/picture_output.h"
#include "platform/terminal/sequences.h"
#include "platform/terminal/signal_relay.h"

namespace kov {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The machine whose terminal an exit() must give back.
TerminalMachine* gActive = nullptr;
void stopActiveAtExit() {
  if (gActive) gActive->stop();
}

int millisecondsSince(SteadyClock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count());
}

// `update`, one synchronized update as the renderer composes it, with
// `first` sent at its start inside it: the terminal shows the two together
// (a picture removed and the cells that replace it), never the moment between.
std::string withinUpdate(const std::string& first, std::string update) {
  if (first.empty()) return update;
  if (update.rfind(seq::BSU, 0) == 0) {
    update.insert(seq::BSU.size(), first);
    return update;
  }
  return std::string(seq::BSU) + first + update + std::string(seq::ESU);
}

// How long a notice stands when no key is pressed.
constexpr auto kNoticeTime = std::chrono::seconds(3);

// How long a picture waits for the terminal's device attributes when they
// have not come yet (keys typed meanwhile stay queued).
constexpr int kAnswerWaitMs = 300;

}  // namespace

bool TerminalOptions::colourTermIsTrueColour() {
  const char* v = std::getenv("COLORTERM");
  return v && (std::strcmp(v, "truecolor") == 0 || std::strcmp(v, "24bit") == 0);
}

bool TerminalOptions::noColourRequested() {
  const char* v = std::getenv("NO_COLOR");
  return v && *v;
}

bool TerminalOptions::insideMultiplexer() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  const char* term = std::getenv("TERM");
  const std::string_view t = term ? term : "";
  return set("TMUX") || set("STY") || t.rfind("screen", 0) == 0 || t.rfind("tmux", 0) == 0;
}

int TerminalMachine::TerminalClock::seconds() {
  // clock_gettime, not time(): glibc's time() reads a coarse clock that can
  // lag a few milliseconds behind the second boundary waitForTick wakes at.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second counts as 59
}

TerminalMachine::TerminalMachine(TerminalOptions options, PrinterPort& printer, Disk& disk)
    : options_(options),
      printer_(printer),
      disk_(disk),
      renderer_({kTextRows, kTextColumns, options.trueColour, options.noColour}) {}

TerminalMachine::~TerminalMachine() { stop(); }

void TerminalMachine::start() {
  if (started_) return;
  if (!isatty(options_.inputFd) || !isatty(options_.outputFd))
    throw std::runtime_error("standard input and output must be a terminal (or use --keys FILE)");
  if (tcgetattr(options_.inputFd, &original_) != 0)
    throw std::runtime_error(std::string("cannot read the terminal modes: ") + std::strerror(errno));
  started_ = true;
  process_.push([this] { started_ = false; });

  signal_relay::install();
  process_.push([] { signal_relay::uninstall(); });
  signal_relay::setCrashRestore(renderer_.stop(), kittyDelete(), options_.outputFd, options_.inputFd, original_);

  static bool hookRegistered = false;
  if (!hookRegistered) hookRegistered = std::atexit(stopActiveAtExit) == 0;
  gActive = this;
  process_.push([this] {
    if (gActive == this) gActive = nullptr;
  });

  enterTerminal();
  // Asked once; the answers come back among the keys and are noted as they
  // arrive, so start-up waits for none of them.
  send(probe_.start({options_.graphics, options_.multiplexer, pixelWidth_ > 0 && pixelHeight_ > 0}));
  decoderClock_ = SteadyClock::now();
}

// Raw mode and the screen modes, each with its undo; also run on resume.
void TerminalMachine::enterTerminal() {
  termios raw = original_;
  // Keys arrive byte by byte, unechoed; Ctrl+C, Ctrl+\ and Ctrl+Z are bytes
  // (ISIG off), Ctrl+S and Ctrl+Q too (IXON off); CR stays CR.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;  // read() returns what is there; poll() does the waiting
  raw.c_cc[VTIME] = 0;
  raw_ = raw;
  tcsetattr(options_.inputFd, TCSAFLUSH, &raw);
  // TCSAFLUSH: unread input (a late terminal answer) must not reach the shell.
  terminal_.push([this] { tcsetattr(options_.inputFd, TCSAFLUSH, &original_); });

  send(renderer_.start());
  terminal_.push([this] {
    std::string out;
    if (kittyPlaced_) out += kittyDelete();
    setKittyPlaced(false);
    out += renderer_.stop();
    send(out);
  });
  signal_relay::armCrashRestore(true);
  terminal_.push([] { signal_relay::armCrashRestore(false); });

  readSize();
  renderer_.invalidate();
  pictureSent_ = false;
}

void TerminalMachine::stop() {
  if (!started_ || stopping_) return;
  stopping_ = true;
  // Answers still on their way when we leave would be typed into the shell:
  // give them a moment to arrive while still in raw mode.
  auto begin = SteadyClock::now();
  while (!terminal_.empty() && !probe_.answered() && millisecondsSince(begin) < 100)
    if (!pump(100 - millisecondsSince(begin))) break;
  terminal_.unwind();
  process_.unwind();
  stopping_ = false;
}

void TerminalMachine::readSize() {
  winsize ws{};
  if (ioctl(options_.outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    renderer_.resize(ws.ws_row, ws.ws_col);
    pixelWidth_ = ws.ws_xpixel ? ws.ws_xpixel * kTextColumns / ws.ws_col : 0;
    pixelHeight_ = ws.ws_ypixel ? ws.ws_ypixel * kTextRows / ws.ws_row : 0;
  } else {
    renderer_.resize(kTextRows, kTextColumns);  // not told: assume the PC's screen
  }
}

void TerminalMachine::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(options_.outputFd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{options_.outputFd, POLLOUT, 0};
      ::poll(&p, 1, 1000);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

// --- display ---

void TerminalMachine::showText(const TextFrame& frame) {
  lastFrame_ = frame;
  std::string removal;
  if (pictureShown_) {
    pictureShown_ = false;
    if (kittyPlaced_) removal = kittyDelete();
  }
  send(withinUpdate(removal, renderer_.frame(frame)));
  if (!removal.empty()) setKittyPlaced(false);
}

void TerminalMachine::showGraphics(const GraphicsScreen& screen, const GraphicsTextLayer& text) {
  const bool same =
      pictureShown_ && pictureSent_ && lastPicture_ && lastTextLayer_ == text && lastPicture_->showsSameAs(screen);
  if (same) return;  // a picture is sent only when it changed
  if (!lastPicture_) lastPicture_ = std::make_unique<GraphicsScreen>();
  *lastPicture_ = screen;
  lastTextLayer_ = text;
  pictureShown_ = true;
  sendPicture();
}

void TerminalMachine::decidePictureMode() {
  if (mode_) return;
  if (!probe_.answered() && started_) {
    auto begin = SteadyClock::now();
    while (!probe_.answered() && millisecondsSince(begin) < kAnswerWaitMs)
      pump(kAnswerWaitMs - millisecondsSince(begin));
  }
  mode_ = probe_.decide(options_.graphics);
}

void TerminalMachine::sendPicture() {
  decidePictureMode();
  const GraphicsScreen& screen = *lastPicture_;
  const uint8_t background = static_cast<uint8_t>(screen.background() & 15);
  const std::string removal = kittyPlaced_ ? kittyDelete() : std::string();
  if (*mode_ == GraphicsMode::cells || renderer_.tooSmall()) {
    send(withinUpdate(removal, renderer_.cells(renderCells(screen, lastTextLayer_), background)));
    setKittyPlaced(false);
    pictureSent_ = true;
    return;
  }
  // Pixels: blank cells in the background colour under the image, then the
  // image at the top left, all in one synchronized update.
  CellPicture blank;
  for (auto& row : blank) row.fill(GlyphCell{U' ', background, background});
  std::string cells = renderer_.cells(blank, background);
  if (cells.starts_with(seq::BSU) && cells.ends_with(seq::ESU))
    cells = cells.substr(seq::BSU.size(), cells.size() - seq::BSU.size() - seq::ESU.size());
  std::string out(seq::BSU);
  if (*mode_ != GraphicsMode::kitty) out += removal;  // a kitty picture replaces the old one itself
  out += cells;
  seq::CUP(out, 1, 1);
  int rows = renderer_.shownRows();
  if (*mode_ == GraphicsMode::sixel) {
    int cellW = 8, cellH = 16;  // the PC's text cell when the terminal does not say
    if (pixelWidth_ > 0 && pixelHeight_ > 0) {
      cellW = pixelWidth_ / kTextColumns;
      cellH = pixelHeight_ / kTextRows;
    } else if (auto c = probe_.cellSize()) {
      cellW = c->width;
      cellH = c->height;
    }
    // A sixel image that reaches the last row scrolls the screen; it stops
    // one row short unless the terminal has rows to spare.
    if (rows >= renderer_.options().rows) rows -= 1;
    out += encodeSixel(screen, cellW * kTextColumns, cellH * rows);
  } else if (renderer_.noticeShown() && rows > 1) {
    // A kitty image lies above the text: while a notice stands, the image
    // gives it the first row and takes the rows below.
    seq::CUP(out, 2, 1);
    out += encodeKitty(screen, kTextColumns, rows - 1);
  } else {
    out += encodeKitty(screen, kTextColumns, rows);
  }
  out += renderer_.noticeCells();  // over the image, where it stands
  out += seq::ESU;
  send(out);
  setKittyPlaced(*mode_ == GraphicsMode::kitty);
  renderer_.coveredByPicture();  // the next frame is sent whole, every cell written
  pictureSent_ = true;
}

void TerminalMachine::setKittyPlaced(bool placed) {
  kittyPlaced_ = placed;
  signal_relay::notePictureShown(placed);  // the crash reset removes it too
}

void TerminalMachine::beep() { send(std::string(seq::BEL)); }

void TerminalMachine::showNotice(const std::string& text, bool untilKey) {
  renderer_.setNotice(text);
  noticeUntil_ = SteadyClock::now() + kNoticeTime;
  noticeUntilKey_ = untilKey;
  showAgain();
}

void TerminalMachine::endNotice() {
  if (!noticeUntil_) return;
  noticeUntil_.reset();
  noticeUntilKey_ = false;
  renderer_.clearNotice();
  if (!stopping_) showAgain();
}

int TerminalMachine::noticeMillisecondsLeft() const {
  if (!noticeUntil_ || noticeUntilKey_) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*noticeUntil_ - SteadyClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void TerminalMachine::showAgain() {
  if (pictureShown_ && lastPicture_) {
    // A picture of pixels is sent again whole: the notice lay over it.
    pictureSent_ = false;
    sendPicture();
  } else if (lastFrame_) {
    send(renderer_.frame(*lastFrame_));
  }
}

void TerminalMachine::redraw() {
  readSize();  // also makes the next update whole
  pictureSent_ = false;
  if (pictureShown_ && lastPicture_) {
    sendPicture();
  } else if (lastFrame_) {
    send(renderer_.frame(*lastFrame_));
  }
}

// --- keyboard ---

void TerminalMachine::takeKeys(const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    if (key.isCharacter() && key.character() == 26) {
      suspend();  // Ctrl+Z, as in every terminal program
      continue;
    }
    keys_.push_back(key);
  }
}

void TerminalMachine::feedDecoder(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Each answer is noted as it comes, so the bytes after the last awaited
    // one are read as keys.
    decoder_.setAwaitingReply(probe_.awaitingString());
    takeKeys(decoder_.feed(static_cast<uint8_t>(bytes[i])));
    for (const std::string& answer : decoder_.takeReplies()) {
      std::string next = probe_.reply(answer);
      if (!next.empty() && !stopping_) {
        send(next);
        kittyQuerySent_ = true;
      } else if (kittyQuerySent_ && probe_.answered()) {
        // The query went out over a screen already drawn; a terminal that
        // printed it as text instead of ignoring it gets the screen again.
        kittyQuerySent_ = false;
        if (!pictureShown_ && lastFrame_ && !stopping_) {
          renderer_.invalidate();
          send(renderer_.frame(*lastFrame_));
        }
      }
    }
  }
  decoderClock_ = SteadyClock::now();
}

bool TerminalMachine::pump(int timeoutMs) {
  handleEvents();
  const int noticeLeft = noticeMillisecondsLeft();
  if (noticeLeft >= 0 && (timeoutMs < 0 || noticeLeft < timeoutMs)) timeoutMs = noticeLeft;
  int settle = decoder_.millisecondsUntilSettled();
  if (settle >= 0) {
    settle = std::max(0, settle - millisecondsSince(decoderClock_));
    if (timeoutMs < 0 || settle < timeoutMs) timeoutMs = settle;
  }
  pollfd fds[2] = {{options_.inputFd, POLLIN, 0}, {signal_relay::wakeDescriptor(), POLLIN, 0}};
  // A signal that ends the process while we wait here is ours to act on;
  // while stopping, its handler ends the process at once.
  signal_relay::setLoopWaiting(!stopping_);
  int n = ::poll(fds, 2, timeoutMs);
  signal_relay::setLoopWaiting(false);
  bool readAny = false;
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buffer[4096];
    ssize_t got = read(options_.inputFd, buffer, sizeof buffer);
    if (got > 0) {
      feedDecoder(buffer, static_cast<size_t>(got));
      readAny = true;
    } else if ((got == 0 || (errno != EINTR && errno != EAGAIN)) && !stopping_) {
      endBySignal(SIGHUP);  // the terminal has gone away
    }
  }
  if (decoder_.millisecondsUntilSettled() >= 0 && !readAny) {
    takeKeys(decoder_.elapsed(millisecondsSince(decoderClock_)));
    decoderClock_ = SteadyClock::now();
  }
  if (noticeMillisecondsLeft() == 0) endNotice();
  handleEvents();
  return readAny;
}

void TerminalMachine::handleEvents() {
  if (!started_ || stopping_) return;
  signal_relay::Events e = signal_relay::take();
  if (e.terminate) endBySignal(e.terminate);
  if (e.stopRequested) suspend();
  if (e.continued) {
    // Stopped and continued from outside: whoever ran meanwhile may have
    // changed the modes and the screen.
    tcsetattr(options_.inputFd, TCSANOW, &raw_);
    send(renderer_.start());
  }
  if (e.resized || e.continued) redraw();
}

// While the terminal is too small the notice stands in for the screen:
// keys typed meanwhile are held, not acted on unseen, and come once the
// terminal is large enough again.
std::optional<Key> TerminalMachine::pollKey() {
  if (keys_.empty() || renderer_.tooSmall()) pump(0);
  if (keys_.empty() || renderer_.tooSmall()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key TerminalMachine::waitKey() {
  for (;;) {
    // Events first: a resize already signalled may end the notice, and pump()
    // would act on it only to sleep after.
    handleEvents();
    if (!keys_.empty() && !renderer_.tooSmall()) break;
    pump(-1);
  }
  Key key = keys_.front();
  keys_.pop_front();
  endNotice();  // gone at the next key, which still counts
  return key;
}

void TerminalMachine::discardTypeAhead() {
  // Unread input is read and decoded rather than flushed, so the terminal's
  // answers among it are still noted; the keys are dropped.
  for (int i = 0; i < 64 && pump(0); ++i) {
  }
  keys_.clear();
}

// --- clock ---

void TerminalMachine::waitForTick() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int remaining = static_cast<int>(1000 - now.tv_nsec / 1000000) + 1;
  auto begin = SteadyClock::now();
  // Keys typed meanwhile stay queued; resizes and signals are still acted on.
  while (millisecondsSince(begin) < remaining) pump(remaining - millisecondsSince(begin));
}

// --- suspend and signals ---

void TerminalMachine::suspend() {
  if (!started_ || stopping_ || signal_relay::stopIgnored()) return;
  terminal_.unwind();
  // Stop the way the shell expects, with the default action, the whole job.
  struct sigaction ours, dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  kill(0, SIGTSTP);
  // Running again (SIGCONT): our handler back, the terminal taken over again.
  sigaction(SIGTSTP, &ours, nullptr);
  enterTerminal();
  signal_relay::take();
  redraw();
}

void TerminalMachine::endBySignal(int sig) {
  stop();
  // The terminal is ours no more; end the way the signal would have, so the
  // parent sees it (SIGHUP also when the terminal went away).
  signal_relay::endBy(sig);
}

}  // namespace kov
