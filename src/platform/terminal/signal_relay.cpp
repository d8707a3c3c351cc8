#include "platform/terminal/signal_relay.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kov::signal_relay {
namespace {

volatile sig_atomic_t gTerminate = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gContinued = 0;
int gPipe[2] = {-1, -1};

// Prebuilt for the crash handler, which may only use async-signal-safe calls.
char gReset[256];
size_t gResetLength = 0;
int gOutputFd = -1;
int gInputFd = -1;
termios gModes;
volatile sig_atomic_t gArmed = 0;

constexpr int kEventSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
struct sigaction gPrevious[64];
bool gInstalled = false;
bool gStopIgnored = false;

void wake() {
  int saved = errno;
  char byte = 1;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &byte, 1);
  errno = saved;
}

void onEvent(int sig) {
  switch (sig) {
    case SIGWINCH: gResized = 1; break;
    case SIGTSTP: gStop = 1; break;
    case SIGCONT: gContinued = 1; break;
    default: gTerminate = sig; break;
  }
  wake();
}

void onCrash(int sig) {
  if (gArmed) {
    (void)!write(gOutputFd, gReset, gResetLength);
    tcsetattr(gInputFd, TCSANOW, &gModes);
  }
  // The handler was installed with SA_RESETHAND: this raise ends the process
  // the way the signal would have.
  raise(sig);
}

void setFlags(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

void install() {
  if (gInstalled) return;
  if (gPipe[0] < 0 && pipe(gPipe) == 0) {
    setFlags(gPipe[0]);
    setFlags(gPipe[1]);
  }
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onEvent;
  sa.sa_flags = SA_RESTART;
  for (int sig : kEventSignals) sigaction(sig, &sa, &gPrevious[sig]);
  gStopIgnored = gPrevious[SIGTSTP].sa_handler == SIG_IGN;
  sa.sa_handler = onCrash;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kCrashSignals) sigaction(sig, &sa, &gPrevious[sig]);
  gInstalled = true;
}

void uninstall() {
  if (!gInstalled) return;
  for (int sig : kEventSignals) sigaction(sig, &gPrevious[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &gPrevious[sig], nullptr);
  gInstalled = false;
  gArmed = 0;
}

int wakeDescriptor() { return gPipe[0]; }

bool stopIgnored() { return gStopIgnored; }

Events take() {
  char buffer[64];
  while (gPipe[0] >= 0 && read(gPipe[0], buffer, sizeof buffer) > 0) {
  }
  Events e;
  e.terminate = gTerminate;
  e.resized = gResized;
  e.stopRequested = gStop;
  e.continued = gContinued;
  gResized = 0;
  gStop = 0;
  gContinued = 0;
  return e;
}

void setCrashRestore(const std::string& resetBytes, int outputFd, int inputFd,
                     const termios& modes) {
  gArmed = 0;
  gResetLength = std::min(resetBytes.size(), sizeof gReset);
  std::memcpy(gReset, resetBytes.data(), gResetLength);
  gOutputFd = outputFd;
  gInputFd = inputFd;
  gModes = modes;
}

void armCrashRestore(bool armed) { gArmed = armed ? 1 : 0; }

}  // namespace kov::signal_relay
