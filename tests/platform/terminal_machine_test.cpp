// The terminal machine on a pseudo-terminal: the test holds the terminal's
// side, types bytes, answers queries and reads back what was drawn.
#include "platform/terminal/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/sequences.h"
#include "platform/vterm_screen.h"
#include "support/null_devices.h"

namespace kov {
namespace {

using testing::NullDisk;
using testing::NullPrinter;

class TerminalMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    tcgetattr(slave_, &before_);
    makeMachine(GraphicsMode::automatic);
  }
  void makeMachine(GraphicsMode mode) {
    TerminalOptions options;
    options.graphics = mode;
    options.inputFd = options.outputFd = slave_;
    options.trueColour = false;
    options.noColour = false;
    options.multiplexer = multiplexer_;
    machine_ = std::make_unique<TerminalMachine>(options, printer_, disk_);
  }
  void TearDown() override {
    machine_.reset();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Everything the machine has sent so far, fed to the emulator as well.
  std::string drain() {
    std::string out;
    char buffer[8192];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) break;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    vt_.feed(out);
    return out;
  }

  // What a query got: the bytes the machine sends while it reads `answer`.
  std::string sentAfter(const std::string& answer) {
    type(answer);
    usleep(20000);
    machine_->keyboard().discardTypeAhead();  // reads and notes it
    return drain();
  }

  // A text screen with `text` from the top left, and a picture of one line.
  static TextFrame frameWith(const std::string& text) {
    TextFrame f;
    for (size_t i = 0; i < text.size(); ++i) f.cells[0][i].ch = static_cast<uint8_t>(text[i]);
    return f;
  }
  static GraphicsScreen aPicture() {
    GraphicsScreen screen;
    screen.enterGraphics();
    screen.lineTo(300, 150, 3, 0);
    return screen;
  }

  bool multiplexer_ = false;  // what the environment is taken to say
  int master_ = -1, slave_ = -1;
  termios before_{};
  NullPrinter printer_;
  NullDisk disk_;
  std::unique_ptr<TerminalMachine> machine_;
  test::VtermScreen vt_{25, 80};
};

TEST_F(TerminalMachineTest, TakesOverTheTerminalAndGivesItBack) {
  machine_->start();
  termios raw{};
  tcgetattr(slave_, &raw);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
  std::string sent = drain();
  EXPECT_TRUE(vt_.altScreen());
  EXPECT_NE(sent.find("\x1b[c"), std::string::npos) << "device attributes asked";

  TextFrame f;
  const std::string text = "Type the number of your choice";
  for (size_t i = 0; i < text.size(); ++i) f.cells[19][7 + i].ch = static_cast<uint8_t>(text[i]);
  machine_->display().showText(f);
  drain();
  EXPECT_EQ(vt_.ch(19, 7), U'T');
  EXPECT_EQ(vt_.ch(19, 36), U'e');

  type("\x1b[?62;22c");  // the answer: no sixel
  machine_->stop();
  drain();
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
  EXPECT_EQ(0, std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc));
  EXPECT_FALSE(vt_.altScreen());
  EXPECT_TRUE(vt_.cursorVisible());
}

TEST_F(TerminalMachineTest, DecodesKeysAndKeepsAnswersOutOfThem) {
  machine_->start();
  drain();
  EXPECT_EQ(machine_->pollKey(), std::nullopt) << "poll does not wait";
  type("a\x1b[A\x1b[?62;4;22c\x03\x10");
  Keyboard& k = machine_->keyboard();
  EXPECT_EQ(k.waitKey(), Key::character('a'));
  EXPECT_EQ(k.waitKey(), Key::extended(scan::up));
  EXPECT_EQ(k.waitKey(), Key::character(3)) << "Ctrl+C is a key";
  EXPECT_EQ(k.waitKey(), Key::printScreenKey());
  EXPECT_FALSE(machine_->probe().answered()) << "the kitty query follows a VT220-class answer";
  EXPECT_NE(drain().find("\x1b_G"), std::string::npos);
  EXPECT_EQ(sentAfter("\x1b[?62;4;22c"), "");
  EXPECT_TRUE(machine_->probe().answered());
  EXPECT_EQ(machine_->probe().decide(GraphicsMode::automatic), GraphicsMode::sixel);

  type("\x1b");  // Esc alone becomes a key once the terminal stays quiet
  EXPECT_EQ(k.waitKey(), Key::character(27));
  machine_->stop();
}

TEST_F(TerminalMachineTest, DiscardingTypeAheadKeepsTheTerminalsAnswers) {
  machine_->start();
  drain();
  EXPECT_NE(sentAfter("\x1b[?62;22c").find("\x1b_G"), std::string::npos) << "the kitty query";
  type("xyz\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
  usleep(20000);
  machine_->keyboard().discardTypeAhead();
  EXPECT_EQ(machine_->pollKey(), std::nullopt);
  EXPECT_EQ(machine_->probe().decide(GraphicsMode::automatic), GraphicsMode::kitty);
  type("k");
  EXPECT_EQ(machine_->keyboard().waitKey(), Key::character('k'));
  machine_->stop();
}

TEST_F(TerminalMachineTest, TooSmallTerminalHoldsKeysUntilEnlarged) {
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 60;
  ioctl(master_, TIOCSWINSZ, &small);
  machine_->start();
  TextFrame f;
  f.cells[0][0].ch = 'M';
  machine_->display().showText(f);
  EXPECT_NE(drain().find("Please enlarge it."), std::string::npos);
  type("8\r");
  usleep(20000);
  EXPECT_EQ(machine_->pollKey(), std::nullopt) << "no key acted on behind the notice";

  winsize full{};
  full.ws_row = 25;
  full.ws_col = 80;
  ioctl(master_, TIOCSWINSZ, &full);
  raise(SIGWINCH);
  EXPECT_EQ(machine_->keyboard().waitKey(), Key::character('8'));
  EXPECT_EQ(machine_->keyboard().waitKey(), Key::character(13));
  drain();
  EXPECT_EQ(vt_.ch(0, 0), U'M') << "the screen redrawn once enlarged";
  machine_->stop();
}

// A notice stands over the first row until the next key, which still
// counts, or for 3 seconds; then the screen is as it was: a picture of
// pixels is sent again, one in cells has its row back. (The text screen's
// row comes back the same way: the renderer's own test.)
TEST_F(TerminalMachineTest, NoticeGoesAtTheNextKeyOrAfterThreeSeconds) {
  auto rowText = [&](int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) appendUtf8(text, vt_.ch(row, c));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  auto at = [](int row) {
    std::string cup;
    seq::CUP(cup, row, 1);
    return cup;
  };
  struct Case {
    GraphicsMode mode;
  };
  for (Case c : {Case{GraphicsMode::sixel}, Case{GraphicsMode::kitty}, Case{GraphicsMode::cells}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    makeMachine(c.mode);
    machine_->start();
    GraphicsTextLayer layer{};
    layer[0][0] = 'P';
    machine_->display().showGraphics(aPicture(), layer);
    drain();
    const std::string first = rowText(0);

    machine_->display().showNotice("Picture saved as KOV0001.PNG");
    const std::string noticed = drain();
    EXPECT_EQ(rowText(0), "Picture saved as KOV0001.PNG");
    // A kitty image, drawn above the text, leaves the notice its row.
    if (c.mode == GraphicsMode::kitty) {
      EXPECT_NE(noticed.find(at(2) + "\x1b_G"), std::string::npos);
    }
    type("x");
    EXPECT_EQ(machine_->keyboard().waitKey(), Key::character('x')) << "the key still counts";
    const std::string restored = drain();
    if (c.mode == GraphicsMode::sixel) EXPECT_NE(restored.find("\x1bP"), std::string::npos) << "the picture sent again";
    else if (c.mode == GraphicsMode::kitty)
      EXPECT_NE(restored.find(at(1) + "\x1b_G"), std::string::npos) << "from the top again";
    else EXPECT_EQ(rowText(0), first);

    if (c.mode != GraphicsMode::cells) {  // the clock's case once is enough
      machine_->stop();
      drain();
      continue;
    }
    machine_->display().showNotice("No picture saved: Disk full");
    drain();
    EXPECT_EQ(rowText(0), "No picture saved: Disk full");
    machine_->clock().waitForTick();
    machine_->clock().waitForTick();
    drain();
    EXPECT_EQ(rowText(0), "No picture saved: Disk full") << "still there after two seconds";
    machine_->clock().waitForTick();
    machine_->clock().waitForTick();
    const std::string gone = drain();
    EXPECT_EQ(rowText(0), first) << "gone after 3 seconds without a key";
    EXPECT_FALSE(gone.empty());
    // A printer command's own error stands until a key, however long.
    machine_->display().showNoticeUntilKey("lp: The printer or class does not exist.");
    for (int second = 0; second < 5; ++second) machine_->clock().waitForTick();
    drain();
    EXPECT_EQ(rowText(0), "lp: The printer or class does not exist.") << "still there after 5 seconds";
    type("y");
    EXPECT_EQ(machine_->keyboard().waitKey(), Key::character('y'));
    drain();
    EXPECT_EQ(rowText(0), first) << "gone at the key";
    machine_->stop();
    drain();
  }
}

TEST_F(TerminalMachineTest, WaitForTickKeepsKeysQueued) {
  machine_->start();
  drain();
  int before = machine_->clock().seconds();
  type("q");
  machine_->clock().waitForTick();
  EXPECT_NE(machine_->clock().seconds(), before);
  EXPECT_EQ(machine_->pollKey(), Key::character('q'));
  machine_->stop();
}

TEST_F(TerminalMachineTest, PicturesInEachModeThenTheTextScreenWhole) {
  struct Case {
    GraphicsMode mode;
    const char* mark;  // what the picture's bytes begin with; cells: none
  };
  for (Case c :
       {Case{GraphicsMode::sixel, "\x1bP"}, Case{GraphicsMode::kitty, "\x1b_G"}, Case{GraphicsMode::cells, nullptr}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    makeMachine(c.mode);
    machine_->start();
    type("\x1b[?62;22c");
    TextFrame f = frameWith("A");
    machine_->display().showText(f);
    drain();
    GraphicsScreen screen = aPicture();
    GraphicsTextLayer text{};
    machine_->display().showGraphics(screen, text);
    std::string picture = drain();
    if (c.mark) {
      EXPECT_NE(picture.find(c.mark), std::string::npos);
    } else {
      int dots = 0;  // the line drawn in braille cells
      for (int r = 0; r < 25; ++r)
        for (int col = 0; col < 80; ++col) dots += vt_.ch(r, col) > 0x2800 && vt_.ch(r, col) <= 0x28FF;
      EXPECT_GT(dots, 20);
    }
    machine_->display().showGraphics(screen, text);
    EXPECT_EQ(drain(), "") << "the same picture is not sent again";
    machine_->display().showText(f);
    std::string back = drain();
    EXPECT_EQ(vt_.ch(0, 0), U'A');
    if (c.mode == GraphicsMode::kitty) {
      EXPECT_NE(back.find("\x1b_Ga=d"), std::string::npos);
    }
    if (c.mode != GraphicsMode::cells) {
      EXPECT_GT(back.size(), 2000u) << "the cells under the image are all sent";
    }
    machine_->stop();
    drain();
  }
}

// Only what the mode needs is asked; the kitty query (an APC string, which
// tmux and screen show as a title) only after device attributes of VT220
// class or later, and never when the environment names tmux or screen.
TEST_F(TerminalMachineTest, ProbesOnlyWhatTheModeNeeds) {
  struct Case {
    const char* name;
    GraphicsMode mode;
    bool multiplexer;
    bool pixelsKnown;          // the terminal's pixel size comes with its size
    std::string startQueries;  // sent when the terminal is taken over
    std::string answer;        // the device attributes typed back, if asked
    bool kittyAsked;
  };
  const std::string da1 = "\x1b[c", cellPixels = "\x1b[16t";
  const std::vector<Case> cases = {
      {"cells: nothing at all", GraphicsMode::cells, false, false, "", "", false},
      {"kitty: nothing at all", GraphicsMode::kitty, false, false, "", "", false},
      {"sixel, pixel size known", GraphicsMode::sixel, false, true, "", "", false},
      {"sixel: the cell size", GraphicsMode::sixel, false, false, cellPixels + da1, "\x1b[?62;4c", false},
      {"auto, xterm-like", GraphicsMode::automatic, false, false, cellPixels + da1, "\x1b[?64;1;2;4c", true},
      {"auto, pixel size known", GraphicsMode::automatic, false, true, da1, "\x1b[?62;c", true},
      {"auto, DA1 of tmux", GraphicsMode::automatic, false, false, cellPixels + da1, "\x1b[?1;2c", false},
      {"auto, environment says tmux", GraphicsMode::automatic, true, false, cellPixels + da1, "\x1b[?62;c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (c.pixelsKnown) {
      ws.ws_xpixel = 640;
      ws.ws_ypixel = 400;
    }
    ioctl(master_, TIOCSWINSZ, &ws);
    multiplexer_ = c.multiplexer;
    makeMachine(c.mode);
    machine_->start();
    std::string sent = drain();
    EXPECT_EQ(sent.find("\x1b_G"), std::string::npos);
    EXPECT_EQ(sent.find("\x1b[16t") != std::string::npos, c.startQueries.find("16t") != std::string::npos);
    EXPECT_EQ(sent.find("\x1b[c") != std::string::npos, c.startQueries.find("[c") != std::string::npos);
    if (c.startQueries.empty()) {
      EXPECT_TRUE(machine_->probe().answered());
    } else {
      EXPECT_NE(sent.find(c.startQueries), std::string::npos) << "in this order";
      std::string next = sentAfter(c.answer);
      EXPECT_EQ(next.find("\x1b_Gi=31,") != std::string::npos, c.kittyAsked);
      EXPECT_EQ(machine_->probe().answered(), !c.kittyAsked);
      if (c.kittyAsked) {
        EXPECT_NE(next.find(da1), std::string::npos) << "device attributes after it";
      }
    }
    machine_->stop();
    drain();
  }
}

// The kitty query goes out over a screen already drawn: once it is
// answered the screen is sent whole again, in case the terminal printed it.
TEST_F(TerminalMachineTest, ScreenSentAgainOnceTheKittyQueryIsAnswered) {
  machine_->start();
  machine_->display().showText(frameWith("Menu"));
  drain();
  EXPECT_NE(sentAfter("\x1b[?62;c").find("\x1b_G"), std::string::npos);
  EXPECT_NE(sentAfter("\x1b[?62;c").find("Menu"), std::string::npos);
  EXPECT_EQ(sentAfter("\x1b[?62;c"), "") << "only once";
  machine_->stop();
}

// Each kitty picture is removed inside the synchronized update that draws
// what replaces it, so no terminal shows blank cells in between.
TEST_F(TerminalMachineTest, KittyPictureRemovedInsideTheUpdateThatReplacesIt) {
  makeMachine(GraphicsMode::kitty);
  machine_->start();
  machine_->display().showText(frameWith("A"));
  drain();
  GraphicsScreen screen = aPicture();
  GraphicsTextLayer text{};
  machine_->display().showGraphics(screen, text);
  drain();
  auto removedInside = [](const std::string& bytes) {
    size_t begin = bytes.find("\x1b[?2026h"), removal = bytes.find("\x1b_Ga=d"), end = bytes.find("\x1b[?2026l");
    return begin == 0 && removal != std::string::npos && removal < end;
  };
  screen.lineTo(10, 190, 2, 0);
  machine_->display().showGraphics(screen, text);
  std::string replaced = drain();
  EXPECT_TRUE(removedInside(replaced)) << "a new picture over the old";
  machine_->display().showText(frameWith("AB"));
  std::string back = drain();
  EXPECT_TRUE(removedInside(back)) << "the text screen over the picture";
  EXPECT_EQ(vt_.ch(0, 1), U'B');
  machine_->stop();
}

// A crash while a kitty picture is shown removes it with the reset.
TEST_F(TerminalMachineTest, CrashResetRemovesAShownPicture) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child uses this pty
  makeMachine(GraphicsMode::kitty);
  auto child = [&] {
    machine_->start();
    machine_->display().showGraphics(aPicture(), GraphicsTextLayer{});
    raise(SIGSEGV);
  };
  EXPECT_EXIT(child(), ::testing::KilledBySignal(SIGSEGV), "");
  std::string sent = drain();
  size_t pictureEnd = sent.rfind("m=0;");
  ASSERT_NE(pictureEnd, std::string::npos);
  EXPECT_NE(sent.find("\x1b_Ga=d", pictureEnd), std::string::npos) << "removed after it was drawn";
  EXPECT_FALSE(vt_.altScreen());
}

// A crash still gives the terminal back: the handler writes the reset and
// restores the modes, then the process dies of the signal as it would have.
TEST_F(TerminalMachineTest, CrashSignalRestoresTheTerminal) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child uses this pty
  EXPECT_EXIT(
      {
        machine_->start();
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  drain();
  EXPECT_FALSE(vt_.altScreen());
  EXPECT_TRUE(vt_.cursorVisible());
}

// Sends `sig` to this process in a moment from a helper process, and
// SIGKILL a few seconds later should the signal not have ended it (so a
// signal swallowed shows as a failure, not a hang).
void signalSoon(int sig) {
  const pid_t target = getpid();
  if (fork() != 0) return;
  usleep(60 * 1000);
  kill(target, sig);
  for (int i = 0; i < 30; ++i) {
    usleep(100 * 1000);
    if (getppid() != target) _exit(0);  // it has ended
  }
  kill(target, SIGKILL);
  _exit(0);
}

// Every signal whose default ends the process gives the terminal back and
// then ends it by that signal: while the program waits for a key, and while
// it is blocked in a system call that does not return by itself.
TEST_F(TerminalMachineTest, EndingSignalsRestoreTheTerminalEvenWhileACallIsBlocked) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child uses this pty
  struct Case {
    int sig;
    bool blocked;  // in read() on a pipe nobody writes; else waiting for a key
  };
  std::vector<Case> cases;
  for (int sig :
       {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF})
    for (bool blocked : {true, false}) cases.push_back({sig, blocked});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.blocked ? ", blocked in read()" : ", waiting for a key"));
    auto child = [&] {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      signal(c.sig, SIG_DFL);  // as a shell starts us; one that ignores it is obeyed
      machine_->start();
      signalSoon(c.sig);
      if (c.blocked) {
        int fds[2];
        if (pipe(fds) != 0) _exit(2);
        char byte;
        _exit(read(fds[0], &byte, 1) < 0 ? 3 : 4);
      }
      machine_->keyboard().waitKey();
      _exit(5);
    };
    EXPECT_EXIT(child(), ::testing::KilledBySignal(c.sig), "");
    termios after{};
    tcgetattr(slave_, &after);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    test::VtermScreen vt(25, 80);
    vt.feed(drain());
    EXPECT_FALSE(vt.altScreen());
    EXPECT_TRUE(vt.cursorVisible());
  }
}

// A signal ignored by whoever started us (nohup, a shell's background job)
// stays ignored: it ends nothing.
TEST_F(TerminalMachineTest, SignalIgnoredAtStartStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child uses this pty
  auto child = [&] {
    signal(SIGHUP, SIG_IGN);
    machine_->start();
    kill(getpid(), SIGHUP);
    machine_->stop();
    _exit(7);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(7), "");
}

TEST(GraphicsModeTest, NamesOnTheCommandLine) {
  EXPECT_EQ(graphicsModeFromName("auto"), GraphicsMode::automatic);
  EXPECT_EQ(graphicsModeFromName("sixel"), GraphicsMode::sixel);
  EXPECT_EQ(graphicsModeFromName("kitty"), GraphicsMode::kitty);
  EXPECT_EQ(graphicsModeFromName("cells"), GraphicsMode::cells);
  EXPECT_EQ(graphicsModeFromName("png"), std::nullopt);
}

TEST(GraphicsProbeTest, ChoosesFromTheTerminalsAnswers) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    GraphicsMode requested;
    GraphicsMode expected;
  };
  const std::vector<Case> cases = {
      {"tmux: no 4 in DA1", {"[?1;2c"}, GraphicsMode::automatic, GraphicsMode::cells},
      {"xterm with sixel", {"[?63;1;2;4;6;9;15;22c"}, GraphicsMode::automatic, GraphicsMode::sixel},
      {"class 64 is not the sixel 4", {"[?64;1;2c"}, GraphicsMode::automatic, GraphicsMode::cells},
      {"kitty answered OK", {"_Gi=31;OK", "[?62;c"}, GraphicsMode::automatic, GraphicsMode::kitty},
      {"kitty error answer", {"_Gi=31;ENOENT:bad", "[?62;c"}, GraphicsMode::automatic, GraphicsMode::cells},
      {"forced mode wins", {"[?62;4c"}, GraphicsMode::cells, GraphicsMode::cells},
      {"no answer at all", {}, GraphicsMode::automatic, GraphicsMode::cells},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsProbe probe;
    for (const auto& a : c.answers) probe.reply(a);
    EXPECT_EQ(probe.decide(c.requested), c.expected);
  }
  GraphicsProbe probe;
  probe.reply("[6;20;10t");
  ASSERT_TRUE(probe.cellSize());
  EXPECT_EQ(probe.cellSize()->width, 10);
  EXPECT_EQ(probe.cellSize()->height, 20);
}

}  // namespace
}  // namespace kov
