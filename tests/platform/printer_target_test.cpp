// The printer target on real files, directories, /dev/full and commands.
#include "platform/printer_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/errors.h"
#include "support/temp_directory.h"

namespace kov {
namespace {

using namespace std::chrono_literals;

class PrinterTargetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A read-only folder of a test is made writable again so that it can go.
    std::error_code ignored;
    std::filesystem::permissions(dir_ + "/ro", std::filesystem::perms::owner_all, ignored);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string read(const std::string& name) const { return temp_.readFile(name); }
  testing::TempDirectory temp_;
  const std::string& dir_ = temp_.path();
};

// The code a job raises, at send or at endJob, and the place it names.
struct Raised {
  ErrorCode code;
  int place;
  bool atSend;
};

std::optional<Raised> printJob(PrinterTarget& printer, const std::string& bytes) {
  try {
    printer.send(bytes, 11);
  } catch (const KovError& e) {
    return Raised{e.code(), e.failingPlace(), true};
  }
  try {
    printer.endJob(12);
  } catch (const KovError& e) {
    return Raised{e.code(), e.failingPlace(), false};
  }
  return std::nullopt;
}

TEST_F(PrinterTargetTest, FileTargetAppendsOneJobAfterAnother) {
  { std::ofstream(path("KOV.PRN"), std::ios::binary) << "old\r\n"; }
  PrinterTarget printer(path("KOV.PRN"));
  printer.send("one", 1);
  printer.send("\r\n", 1);
  // Bytes reach the file as they are sent, before the job ends.
  EXPECT_EQ(read("KOV.PRN"), "old\r\none\r\n");
  printer.endJob(1);
  printer.endJob(1);  // an empty job writes nothing
  EXPECT_FALSE(printJob(printer, std::string("two\x0f\r\n", 6)));
  EXPECT_EQ(read("KOV.PRN"), std::string("old\r\none\r\ntwo\x0f\r\n", 16));
}

TEST_F(PrinterTargetTest, FileTargetCreatesTheFileOnlyWhenSomethingIsPrinted) {
  {
    PrinterTarget printer(path("KOV.PRN"));
    printer.endJob(1);
  }
  EXPECT_FALSE(std::filesystem::exists(path("KOV.PRN")));
}

TEST_F(PrinterTargetTest, CommandTargetGetsEachJobWhole) {
  PrinterTarget printer("|cat >> " + path("out"), 5s);
  printer.send("first ", 1);
  printer.send("job\r\n", 1);
  EXPECT_FALSE(std::filesystem::exists(path("out"))) << "nothing is handed over before the job ends";
  printer.endJob(1);
  EXPECT_EQ(read("out"), "first job\r\n");
  EXPECT_FALSE(printJob(printer, "second\r\n"));
  EXPECT_EQ(read("out"), "first job\r\nsecond\r\n");

  // A job larger than a pipe holds goes through whole.
  PrinterTarget big("|cat > " + path("big"), 5s);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
  EXPECT_FALSE(printJob(big, bytes));
  EXPECT_EQ(read("big"), bytes);
}

// A command gets UTF-8 text without the condensed-print lines, and the
// listing's job KOV_CONDENSED=1; with raw bytes it gets the PC's own.
TEST_F(PrinterTargetTest, CommandTargetGetsTextAndTheCondensedFlag) {
  const std::string listing = "\x0f\r\nGp Ss \xF1\r\n\x12\r\n";
  const std::string record = "|{ echo \"[${KOV_CONDENSED-unset}]\"; cat; } >> " + path("out");
  // Set here, so a job that is not condensed must have it cleared.
  setenv("KOV_CONDENSED", "1", 1);
  {
    PrinterTarget text(record, 5s);
    EXPECT_FALSE(printJob(text, listing));
    EXPECT_FALSE(printJob(text, "report \xDB\r\n"));
    PrinterTarget raw(record, 5s);
    raw.sendRawToCommand(true);
    EXPECT_FALSE(printJob(raw, listing));
  }
  unsetenv("KOV_CONDENSED");
  EXPECT_EQ(read("out"), "[1]\nGp Ss \u00B1\r\n[unset]\nreport \u2588\r\n[1]\n" + listing);
}

TEST_F(PrinterTargetTest, EmptyJobRunsNoCommand) {
  PrinterTarget printer("|exit 3", 5s);
  EXPECT_NO_THROW(printer.endJob(1));
}

TEST_F(PrinterTargetTest, FailuresGiveThePrinterErrors) {
  std::filesystem::create_directory(path("ro"));
  std::filesystem::create_directory(path("adir"));
  std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ::mkfifo(path("fifo").c_str(), 0600);
  std::string big(300000, 'x');
  struct Case {
    std::string target;
    std::string job;
    ErrorCode code;
    bool atSend;
    bool needsPermissions;
  };
  const Case cases[] = {
      {path("missing/KOV.PRN"), "x", ErrorCode::deviceFault, true, false},
      {path("adir"), "x", ErrorCode::deviceFault, true, false},
      {path("ro/KOV.PRN"), "x", ErrorCode::deviceFault, true, true},
      {path("fifo"), "x", ErrorCode::deviceFault, true, false},  // nobody reads it
      {"/dev/full", "x", ErrorCode::outOfPaper, true, false},
      {"|exit 3", "x", ErrorCode::deviceFault, false, false},
      {"|no-such-command-for-kov", "x", ErrorCode::deviceFault, false, false},
      {"|cat >" + path("missing/out"), "x", ErrorCode::deviceFault, false, false},
      // Stops reading after a little of a job that cannot fit in the pipe:
      // a broken pipe, though its status is 0.
      {"|head -c 1 >/dev/null", big, ErrorCode::deviceFault, false, false},
      // Ends with status 0 but leaves most of a small job unread: never printed.
      {"|head -c 10 >/dev/null", std::string(100, 'x'), ErrorCode::deviceFault, false, false},
      {"|true", "x", ErrorCode::deviceFault, false, false},
      // Never reads: a small job waits in the pipe until the command is
      // overdue, a large one stops the writing.
      {"|sleep 30", "x", ErrorCode::deviceTimeout, false, false},
      {"|sleep 30", big, ErrorCode::deviceTimeout, false, false},
      // Takes its input but does not finish.
      {"|cat >/dev/null; sleep 30", "x", ErrorCode::deviceTimeout, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " with " + std::to_string(c.job.size()) + " bytes");
    if (c.needsPermissions && ::geteuid() == 0) continue;  // root writes anywhere
    PrinterTarget printer(c.target, 100ms);
    auto raised = printJob(printer, c.job);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->code, c.code);
    EXPECT_EQ(raised->atSend, c.atSend);
    EXPECT_EQ(raised->place, c.atSend ? 11 : 12);
    // A failed job is over: the next one fails the same way on its own.
    auto again = printJob(printer, c.job);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, c.code);
  }
}

// A FIFO whose reader holds it open but stops reading: the job stops in
// write() until it times out, like a command; a reader that has gone is a
// fault.
TEST_F(PrinterTargetTest, StalledFifoTimesOut) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterTarget printer(path("fifo"), 100ms);
  const std::string big(300000, 'x');
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto raised = printJob(printer, big);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->code, ErrorCode::deviceTimeout);
    EXPECT_TRUE(raised->atSend);
  }
  ::close(reader);
  auto raised = printJob(printer, "x");
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->code, ErrorCode::deviceFault) << "no reader left";
}

// A failed command's first line of standard error is kept to be shown:
// blank lines skipped, tabs as blanks, control characters and bytes that
// are not UTF-8 as "?", at most one row. A command that prints, a failure
// that said nothing, and a file target keep nothing.
TEST_F(PrinterTargetTest, FailedCommandsFirstErrorLineIsKept) {
  struct Case {
    std::string target;
    std::string text;
  };
  const Case cases[] = {
      {"|echo 'lp: The printer or class does not exist.' >&2; exit 1", "lp: The printer or class does not exist."},
      {"|printf '\\n  \\n\\tfirst\\tline \\r\\nsecond\\n' >&2; exit 1", "first line"},
      {"|printf 'bad \\033]0;title\\007 \\377 caf\\303\\251' >&2; exit 1", "bad ?]0;title? ? caf\x82"},
      {"|printf '%0100d' 7 >&2; exit 1", std::string(80, '0')},
      {"|exit 1", ""},
      {"|echo warning >&2; cat >/dev/null", ""},
      {"|sleep 30", ""},
      {path("missing/KOV.PRN"), ""},
      // Without end: stopped at the limit of what is kept, not filling memory.
      {"|cat >/dev/null; yes 'no end' >&2", "no end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    PrinterTarget printer(c.target, 2s);
    const bool fails = printJob(printer, "x").has_value();
    EXPECT_EQ(fails, c.target != "|echo warning >&2; cat >/dev/null");
    EXPECT_EQ(printer.failureText(), c.text);
  }
  // The next job starts with nothing kept.
  PrinterTarget printer("|cat >/dev/null; test -e " + path("flag") + " || { echo first >&2; exit 1; }", 2s);
  EXPECT_TRUE(printJob(printer, "x"));
  EXPECT_EQ(printer.failureText(), "first");
  temp_.writeFile("flag", "");
  EXPECT_FALSE(printJob(printer, "x"));
  EXPECT_EQ(printer.failureText(), "");
}

TEST_F(PrinterTargetTest, TimedOutCommandIsStopped) {
  // The command would write its mark after the sleep; killed, it never does.
  PrinterTarget printer("|sleep 0.5; echo late > " + path("mark"), 100ms);
  auto raised = printJob(printer, "x");
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->code, ErrorCode::deviceTimeout);
  ::usleep(900000);
  EXPECT_FALSE(std::filesystem::exists(path("mark")));
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// Whether the process has ended (gone, or a zombie no one has reaped yet).
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  if (text.empty()) return true;
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// A program ended by a signal while its printer command runs takes the
// command's whole group with it, even one that ignores SIGTERM (then by
// SIGKILL after the grace), and still ends by that signal itself; so does
// a program killed by SIGKILL, which runs nothing of its own.
TEST(PrinterCommandGroup, EndingBySignalStopsTheRunningCommand) {
  struct Case {
    int signal;
    std::string command;  // starts a member of its group and notes its pid in `pid`
  };
  const Case cases[] = {
      {SIGTERM, "sleep 30 & echo $! > pid; wait"},
      {SIGHUP, "sleep 30 & echo $! > pid; wait"},
      {SIGTERM, "trap '' TERM; sleep 30 & echo $! > pid; wait"},
      // No handler of the program's runs: the command ends all the same.
      {SIGKILL, "sleep 30 & echo $! > pid; wait"},
      {SIGKILL, "trap '' TERM HUP; sleep 30 & echo $! > pid; wait"},
  };
  // Processes orphaned below us come to us, so that their end can be seen.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " / signal " + std::to_string(c.signal));
    testing::TempDirectory temp;
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      PrinterTarget printer("|" + c.command, 20s);
      try {
        printer.send("x", 1);
        printer.endJob(1);
      } catch (...) {
      }
      ::_exit(0);
    }
    pid_t member = 0;
    for (int i = 0; i < 300 && member == 0; ++i) {
      ::usleep(10000);
      const std::string text = temp.readFile("pid");
      if (!text.empty() && text.back() == '\n') member = std::stoi(text);
    }
    ASSERT_GT(member, 0) << "the command started";
    ::kill(program, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "ended by the signal, status " << status;
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      while (::waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      gone = ended(member);
      if (!gone) ::usleep(10000);
    }
    EXPECT_TRUE(gone) << "the command's process " << member << " was left running";
    if (!gone) ::kill(member, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace kov
