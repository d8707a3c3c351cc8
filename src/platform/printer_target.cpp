#include "platform/printer_target.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/printer_text.h"

namespace kov {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

ErrorCode fileError(int err) { return err == ENOSPC || err == EDQUOT ? ErrorCode::outOfPaper : ErrorCode::deviceFault; }

// The exit status of the child once it has ended, or nothing when it is still
// running at the deadline. Sleeps on a pidfd where the kernel has one, else
// in short poll() naps.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  std::optional<int> result;
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      result = status;
      break;
    }
    if (r < 0 && errno != EINTR) {
      // Reaped elsewhere; its status is lost, so take it as done.
      result = 0;
      break;
    }
    int left = millisecondsUntil(deadline);
    if (left == 0) break;
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, left);
    } else {
      ::poll(nullptr, 0, left < 20 ? left : 20);
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  return result;
}

// SIGPIPE ignored for as long as this lives: a command that stops reading is
// a printer fault, not the end of this program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction previous_ {};
};

// A command still running when the program ends by a signal would be left
// behind in its own process group (a job blocked on a dead spooler stays
// for ever). For as long as one runs, every signal that ends the program
// first stops the command's group: SIGTERM, then SIGKILL after a short
// grace. Then the program ends as that signal had it: the handler that was
// there before is called, or the default action is taken. A signal ignored
// when the command starts stays ignored.
namespace running {

volatile sig_atomic_t gGroup = 0;  // the running command's group, 0: none
struct sigaction gBefore[NSIG];
bool gOurs[NSIG];

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR};
constexpr int kGraceMs = 300;

// Async-signal-safe.
void stopGroup(pid_t group) {
  if (group <= 0) return;
  ::kill(-group, SIGTERM);
  ::kill(-group, SIGCONT);  // a stopped member must run to take the SIGTERM
  for (int waited = 0; waited < kGraceMs; waited += 10) {
    int status;
    ::waitpid(group, &status, WNOHANG);  // the leader, once it has ended
    if (::kill(-group, 0) != 0 && errno == ESRCH) return;
    timespec nap{0, 10 * 1000 * 1000};
    ::nanosleep(&nap, nullptr);
  }
  ::kill(-group, SIGKILL);
  int status;
  ::waitpid(group, &status, WNOHANG);
}

void onEnding(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  const pid_t group = gGroup;
  gGroup = 0;
  stopGroup(group);
  errno = saved;
  const struct sigaction& before = gBefore[sig];
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
    before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  } else {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
  }
}

// Lives from the command's start to its end.
class Guard {
 public:
  Guard() {
    for (int sig : kEndingSignals) {
      gOurs[sig] = false;
      struct sigaction before {};
      if (::sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
      gBefore[sig] = before;
      struct sigaction ours {};
      ours.sa_sigaction = onEnding;
      ours.sa_flags = SA_SIGINFO | (before.sa_flags & SA_RESTART);
      // While one ending stops the group, the others wait.
      sigemptyset(&ours.sa_mask);
      for (int other : kEndingSignals) sigaddset(&ours.sa_mask, other);
      if (::sigaction(sig, &ours, nullptr) == 0) gOurs[sig] = true;
    }
  }
  ~Guard() {
    gGroup = 0;
    for (int sig : kEndingSignals)
      if (gOurs[sig]) ::sigaction(sig, &gBefore[sig], nullptr);
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  void running(pid_t group) { gGroup = group; }
};

}  // namespace running

// Every signal the program catches goes back to its default in a child,
// as an exec would do, and so do those whose being ignored or blocked would
// change how a command runs; a signal ignored for the whole program (as
// nohup leaves SIGHUP) stays ignored. Async-signal-safe.
void takeDefaultSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0) continue;
    const bool ignored = !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
    const bool passedOn = sig == SIGPIPE || sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP || sig == SIGTTIN ||
                          sig == SIGTTOU || sig == SIGCHLD;
    if (ignored && !passedOn) continue;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
  }
}

// Only the standard input, output and error go on into the command.
void closeOtherFiles() {
  if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
  const long most = ::sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (most > 0 ? most : 1024); ++fd) ::close(fd);
}

[[noreturn]] void endAsItEnded(int status) {
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t all;
  sigemptyset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

// The first process of a command's group, between the program and the
// shell: it lives as long as the shell and ends as the shell ended, so the
// program sees the command's own status. The kernel tells it when the
// program has ended, SIGKILL included (the parent-death signal, asked for
// before anything runs and checked against a parent already gone), and it
// then kills the whole group, whatever the shell has started in it (a
// signal caught by the program's own handlers never reaches here).
// Async-signal-safe after the fork.
[[noreturn]] void superviseCommand(pid_t program, char* const argv[], char* const envp[]) {
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGHUP);
  sigaddset(&watched, SIGCHLD);
  ::sigprocmask(SIG_SETMASK, &watched, nullptr);
  if (::prctl(PR_SET_PDEATHSIG, SIGHUP) != 0 || ::getppid() != program) ::_exit(127);
  const pid_t self = ::getpid();
  const pid_t shell = ::fork();
  if (shell == 0) {
    // A supervisor gone by a SIGKILL of its own takes the shell with it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != self) ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve("/bin/sh", argv, envp);
    ::_exit(127);
  }
  if (shell < 0) ::_exit(127);
  for (;;) {
    siginfo_t info{};
    if (::sigwaitinfo(&watched, &info) < 0) continue;
    if (info.si_signo == SIGHUP) ::kill(0, SIGKILL);
    int status = 0;
    if (::waitpid(shell, &status, WNOHANG) == shell) endAsItEnded(status);
  }
}

// Starts `/bin/sh -c command` with the job's pipe (`input`) as its standard
// input, its output away from the screen (`devNull`, when it opened) and
// its standard error into `errors` (when it opened), in a process group of
// its own, so that a time-out kills all of it, under a supervisor that
// ends the group when the program ends. The signals the program catches,
// ignores or blocks are back at their defaults, and KOV_CONDENSED is set
// for a condensed job and cleared otherwise, so one inherited from our own
// environment does not condense every job. Returns the child, or -1 when
// it cannot start.
pid_t spawnCommand(const std::string& command, bool condensed, int input, int devNull, int errors) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 14) != "KOV_CONDENSED=") environment.emplace_back(*e);
  if (condensed) environment.emplace_back("KOV_CONDENSED=1");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};

  // No handler of the program's may run in the child before its signals
  // are its own.
  sigset_t all, before;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &before);
  const pid_t program = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    takeDefaultSignals();
    if (::dup2(input, 0) < 0) ::_exit(127);
    if (devNull >= 0) {
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
    }
    if (errors >= 0) ::dup2(errors, 2);
    closeOtherFiles();
    superviseCommand(program, argv, envp.data());
  }
  // The group exists before the program signals it, whichever runs first.
  if (pid > 0) ::setpgid(pid, pid);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return pid;
}

// A file of at most kErrorBytes for the command's standard error, read once
// the command has failed. Its size is sealed, so a command that writes
// without end is stopped at the limit instead of filling memory; the zero
// bytes after what was written mark its end. -1 when there is none.
constexpr off_t kErrorBytes = 64 * 1024;

int openErrorFile() {
  const int fd = ::memfd_create("kov-printer-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  if (::ftruncate(fd, kErrorBytes) != 0 || ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The first line of what the command wrote there that holds something, in
// code page 437, every control character made visible, at most a screen row.
std::string firstErrorLine(int fd) {
  if (fd < 0) return {};
  char buffer[4096];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return {};
  std::string_view written(buffer, static_cast<size_t>(n));
  written = written.substr(0, written.find('\0'));
  for (;;) {
    const size_t end = written.find('\n');
    std::string line(written.substr(0, end));
    for (char& c : line)
      if (c == '\t' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
      std::string shown = utf8ToCp437(std::string_view(line).substr(start));
      if (shown.size() > 80) shown.resize(80);
      return shown;
    }
    if (end == std::string_view::npos) return {};
    written.remove_prefix(end + 1);
  }
}

// How the job went into the command's pipe.
struct Feeding {
  enum class Outcome { ok, fault, timedOut } outcome = Outcome::ok;
  std::optional<int> status;  // the command's, when it ended while being fed
};

// Writes the job into `out` (nonblocking), then closes it. A command that
// ends with part of the job never taken is a fault.
Feeding feedJob(int out, pid_t pid, const std::string& job, std::chrono::milliseconds timeout) {
  Feeding fed;
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  size_t done = 0;
  auto lastTaken = std::chrono::steady_clock::now();
  while (done < job.size()) {
    // The time-out runs from the last bytes the command took, so a slow
    // but working printer is never cut off. Without a pidfd the wait is
    // cut into short naps to look for the command's end.
    pollfd p[2] = {{out, POLLOUT, 0}, {pidfd, POLLIN, 0}};
    const int left = millisecondsUntil(lastTaken + timeout);
    int r = ::poll(p, pidfd >= 0 ? 2 : 1, pidfd >= 0 ? left : std::min(left, 20));
    if (r < 0 && errno == EINTR) continue;
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) == pid) {
      fed.status = raw;
      break;  // ended with part of the job never taken
    }
    if (millisecondsUntil(lastTaken + timeout) == 0 && !(p[0].revents & POLLOUT)) {
      fed.outcome = Feeding::Outcome::timedOut;
      break;
    }
    if (!(p[0].revents & POLLOUT)) continue;
    ssize_t n = ::write(out, job.data() + done, job.size() - done);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      fed.outcome = Feeding::Outcome::fault;
      break;
    }
    done += static_cast<size_t>(n);
    lastTaken = std::chrono::steady_clock::now();
  }
  ::close(out);
  if (fed.outcome == Feeding::Outcome::ok && done < job.size()) fed.outcome = Feeding::Outcome::fault;
  if (pidfd >= 0) ::close(pidfd);
  return fed;
}

// Waits for the command's end, killing its group when it is overdue, closes
// `unreadEnd`, and raises what the job earned: 24 for a time-out, 25 for a
// fault, bytes left unread or an exit status other than 0.
void reapCommand(pid_t pid, Feeding fed, int unreadEnd, std::chrono::milliseconds timeout, int place) {
  if (fed.outcome != Feeding::Outcome::timedOut && !fed.status) fed.status = waitForExit(pid, timeout);
  if (!fed.status) {
    fed.outcome = Feeding::Outcome::timedOut;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int ignored;
    while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
  }
  // Bytes still in the pipe once the command has ended were never printed,
  // whatever its status says.
  int unread = 0;
  if (::ioctl(unreadEnd, FIONREAD, &unread) != 0) unread = 0;
  ::close(unreadEnd);
  if (fed.outcome == Feeding::Outcome::timedOut) raiseError(ErrorCode::deviceTimeout, place);
  if (fed.outcome == Feeding::Outcome::fault || unread > 0) raiseError(ErrorCode::deviceFault, place);
  if (!WIFEXITED(*fed.status) || WEXITSTATUS(*fed.status) != 0) raiseError(ErrorCode::deviceFault, place);
}

}  // namespace

PrinterTarget::PrinterTarget(std::string target, std::chrono::milliseconds timeout)
    : target_(std::move(target)), timeout_(timeout) {}

PrinterTarget::~PrinterTarget() {
  try {
    // This class's own endJob: during destruction there is no other.
    PrinterTarget::endJob(0);
  } catch (...) {
  }
}

void PrinterTarget::send(std::string_view bytes, int place) {
  if (bytes.empty()) return;
  if (isCommand()) {
    job_ += bytes;
  } else {
    writeToFile(bytes, place);
  }
}

void PrinterTarget::endJob(int place) {
  if (isCommand()) {
    std::string job;
    job.swap(job_);
    const std::string sent = raw_ ? job : printerJobAsText(job);
    if (!sent.empty()) pipeToCommand(sent, printerJobIsCondensed(job), place);
    return;
  }
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) raiseError(fileError(errno), place);
}

void PrinterTarget::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PrinterTarget::writeToFile(std::string_view bytes, int place) {
  if (fd_ < 0) {
    // Opened without waiting, so a FIFO with no reader at all is a fault,
    // not a hang, and kept that way, so that one whose reader has stopped
    // taking bytes times out like a command.
    failureText_.clear();
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd_ < 0) raiseError(ErrorCode::deviceFault, place);
  }
  const int timeoutMs = static_cast<int>(timeout_.count());
  IgnoreSigpipe guard;  // a FIFO whose reader has gone is a fault (EPIPE)
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The time-out runs from the last bytes taken, as for a command.
      pollfd p{fd_, POLLOUT, 0};
      int r = ::poll(&p, 1, timeoutMs);
      if (r == 0) {
        closeFile();
        raiseError(ErrorCode::deviceTimeout, place);
      }
      continue;
    }
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      closeFile();
      raiseError(fileError(err), place);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PrinterTarget::pipeToCommand(const std::string& job, bool condensed, int place) {
  failureText_.clear();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) raiseError(ErrorCode::deviceFault, place);
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int errors = openErrorFile();
  running::Guard guard;
  const pid_t pid = spawnCommand(target_.substr(1), condensed, fds[0], devNull, errors);
  if (devNull >= 0) ::close(devNull);
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    if (errors >= 0) ::close(errors);
    raiseError(ErrorCode::deviceFault, place);
  }
  // The read end stays open here too, to count what the command left
  // unread when it ended; so a command that stops reading shows by its
  // exit, not by a broken pipe.
  const int unreadEnd = fds[0];
  guard.running(pid);
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  try {
    reapCommand(pid, feedJob(fds[1], pid, job, timeout_), unreadEnd, timeout_, place);
  } catch (const KovError&) {
    failureText_ = firstErrorLine(errors);
    if (errors >= 0) ::close(errors);
    throw;
  }
  if (errors >= 0) ::close(errors);
}

}  // namespace kov
