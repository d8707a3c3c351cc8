// The real disk: names kept in code page 437 inside and UTF-8 on disk, the
// existence probe, and writing through a temporary file.
#include "platform/posix_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "support/temp_directory.h"

namespace kov {
namespace {

struct PosixDiskTest : ::testing::Test {
  testing::TempDirectory temp;  // also the working directory
  const std::string& dir = temp.path();
  PosixDisk disk;
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> listed() {
    auto names = disk.listFiles(1);
    std::sort(names.begin(), names.end());
    return names;
  }
  ErrorCode probe(const std::string& name) {
    try {
      disk.renameFile(name, name, 1410);
    } catch (const KovError& e) {
      return e.code();
    }
    return ErrorCode::deviceIoError;
  }
};

TEST_F(PosixDiskTest, NamesAreCodePage437InsideAndUtf8OnDisk) {
  auto file = disk.openForWriting(
      "\x81"
      "ber.dat",
      1);  // cp437 129 is u with diaeresis
  file->write("x", 1);
  file->commit(1);
  EXPECT_EQ(read("\xC3\xBC"
                 "ber.dat"),
            "x");
  write("\xE5\x90\x8D.txt", "");  // a CJK character has no cp437 form
  write("bad\xFF.txt", "");       // not UTF-8
  std::filesystem::create_directory("SUB");
  EXPECT_EQ(listed(), (std::vector<std::string>{"?.txt", "bad?.txt",
                                                "\x81"
                                                "ber.dat"}));
  EXPECT_EQ(disk.openForReading("\x81"
                                "ber.dat",
                                1)
                ->readByte(1),
            uint8_t{'x'});
}

TEST_F(PosixDiskTest, TheExistenceProbe) {
  write("A.DAT", "a");
  EXPECT_EQ(probe("A.DAT"), ErrorCode::fileAlreadyExists);
  EXPECT_EQ(probe("NEW.DAT"), ErrorCode::fileNotFound);
  EXPECT_EQ(probe("A.DAT/x"), ErrorCode::badFileName);
  EXPECT_EQ(probe(""), ErrorCode::badFileName);
  EXPECT_EQ(read("A.DAT"), "a");
}

TEST_F(PosixDiskTest, AFileReadsTheSameByteByByteThroughItsBufferAndStraightIntoTheReaders) {
  // More than the file's own buffer holds several times, in no round sizes,
  // so that the reads into a reader's buffer begin with what is left in the
  // file's own and cross its ends.
  std::string bytes(300007, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  write("BIG.CSV", bytes);
  auto file = disk.openForReading("BIG.CSV", 1);
  std::string got;
  for (int i = 0; i < 3; ++i) got += static_cast<char>(*file->readByte(1));
  std::vector<uint8_t> to(100000);
  for (size_t n : {size_t{5}, size_t{70000}, size_t{100000}, size_t{100000}, size_t{100000}}) {
    const size_t read = file->read(to.data(), n, 1);
    ASSERT_GT(read, 0u);
    ASSERT_LE(read, n);
    got.append(reinterpret_cast<const char*>(to.data()), read);
    EXPECT_EQ(file->read(to.data(), 0, 1), 0u) << "nothing asked, nothing read, and not the end";
    const std::span<const uint8_t> at = file->available(1);
    if (!at.empty()) {
      got += static_cast<char>(at[0]);
      file->take(1, 1);
    }
  }
  while (const size_t read = file->read(to.data(), to.size(), 1))
    got.append(reinterpret_cast<const char*>(to.data()), read);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes) << "the bytes come in the file's order, none lost or read twice";
  EXPECT_EQ(file->read(to.data(), to.size(), 1), 0u) << "at the end";
  EXPECT_FALSE(file->readByte(1));
}

TEST_F(PosixDiskTest, NothingReachesTheFileBeforeTheCommit) {
  write("A.DAT", "old");
  ::chmod("A.DAT", 0640);
  {
    auto file = disk.openForWriting("A.DAT", 1);
    file->write("new contents", 1);
    EXPECT_EQ(read("A.DAT"), "old");
    EXPECT_EQ(listed(), std::vector<std::string>{"A.DAT"});  // the temporary is not listed
  }                                                          // dropped without a commit, as after a failure
  EXPECT_EQ(read("A.DAT"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);

  auto file = disk.openForWriting("A.DAT", 1);
  file->write("new", 1);
  file->commit(1);
  EXPECT_EQ(read("A.DAT"), "new");
  struct stat st {};
  ASSERT_EQ(::stat("A.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replacement keeps the old permissions
}

// A new file gets what 0666 gives under the umask; a replaced file keeps its
// own permission bits but never a setuid, setgid or sticky bit; a link is
// replaced by a new file, its target's mode and contents untouched.
TEST_F(PosixDiskTest, ModesOfNewReplacedAndLinkedFiles) {
  const mode_t mask = ::umask(027);
  write("TARGET", "target");
  ASSERT_EQ(::chmod("TARGET", 06777), 0);
  struct stat target {};
  ASSERT_EQ(::stat("TARGET", &target), 0);
  ASSERT_EQ(::symlink("TARGET", "LINK.DAT"), 0);
  struct Case {
    const char* name;
    mode_t before;  // 0: no such file before the save
    mode_t after;
  };
  const Case cases[] = {
      {"NEW.DAT", 0, 0640},        {"PLAIN.DAT", 0604, 0604}, {"SUID.DAT", 06755, 0755},
      {"STICKY.DAT", 01700, 0700}, {"LINK.DAT", 0, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before != 0) {
      write(c.name, "old");
      ASSERT_EQ(::chmod(c.name, c.before), 0);
    }
    auto file = disk.openForWriting(c.name, 1);
    file->write("new", 1);
    file->commit(1);
    struct stat st {};
    ASSERT_EQ(::lstat(c.name, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(read(c.name), "new");
  }
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::lstat("TARGET", &st), 0);
  EXPECT_EQ(st.st_mode, target.st_mode);
  EXPECT_EQ(read("TARGET"), "target");
}

TEST_F(PosixDiskTest, RefusedNamesAndMissingFiles) {
  std::filesystem::create_directory("SUB");
  struct Case {
    std::string name;
    ErrorCode reading;
  };
  const Case cases[] = {{"NONE.DAT", ErrorCode::fileNotFound},
                        {"SUB", ErrorCode::badFileName},
                        {"", ErrorCode::badFileName},
                        {std::string(300, 'x'), ErrorCode::badFileName}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      disk.openForReading(c.name, 1310);
      ADD_FAILURE() << "opened";
    } catch (const KovError& e) {
      EXPECT_EQ(e.code(), c.reading);
      EXPECT_EQ(e.failingPlace(), 1310);
    }
  }
  EXPECT_THROW(disk.openForWriting("SUB", 1), KovError);
}

std::string readAll(InputFile& file) {
  std::string bytes;
  while (auto b = file.readByte(1)) bytes += static_cast<char>(*b);
  return bytes;
}

TEST_F(PosixDiskTest, ProgramFilesComeFromHereThenTheInstalledDirectoriesInOrder) {
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second/KOV.HLP");  // a directory of that name is passed over
  std::filesystem::create_directories("third");
  write("third/KOV.HLP", "installed");
  write("first/OTHER.HLP", "x");
  PosixDisk installed({dir + "/first", dir + "/second", dir + "/third"});
  EXPECT_EQ(readAll(*installed.openProgramFile("KOV.HLP", 1)), "installed");

  write("KOV.HLP", "local");
  EXPECT_EQ(readAll(*installed.openProgramFile("KOV.HLP", 1)), "local") << "the current directory's copy wins";

  // Data files are never looked for elsewhere, and a program file that is
  // nowhere is still 53 at the caller's place.
  write("third/DATA.DAT", "1");
  EXPECT_THROW(installed.openForReading("DATA.DAT", 1), KovError);
  try {
    installed.openProgramFile("NONE.HLP", 2710);
    ADD_FAILURE() << "opened";
  } catch (const KovError& e) {
    EXPECT_EQ(e.code(), ErrorCode::fileNotFound);
    EXPECT_EQ(e.failingPlace(), 2710);
  }
  // Other trouble with the current directory's copy is not hidden by an
  // installed one: a directory named KOV.HLP here is a bad name.
  std::filesystem::remove("KOV.HLP");
  std::filesystem::create_directory("KOV.HLP");
  try {
    installed.openProgramFile("KOV.HLP", 1);
    ADD_FAILURE() << "opened";
  } catch (const KovError& e) {
    EXPECT_EQ(e.code(), ErrorCode::badFileName);
  }
}

TEST(InstalledDataDirectories, TheInstallsDirectoryThenTheOneBesideTheExecutable) {
  auto dirs = installedDataDirectories("/usr/share/kov");
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], "/usr/share/kov");
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(dirs[1], exe.substr(0, exe.rfind('/')) + "/../share/kov");
}

// A FIFO, a socket or a device would block open() or read() where no key
// reaches the program; each is refused as a bad name at once, and left as
// it was.
TEST_F(PosixDiskTest, OnlyOrdinaryFilesAreOpened) {
  ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", "SOCK");
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::filesystem::create_directory("SUB");
  ASSERT_EQ(::symlink("FIFO", "LINK"), 0);
  for (const char* name : {"FIFO", "SOCK", "/dev/null", "/dev/tty", "SUB", "LINK"}) {
    SCOPED_TRACE(name);
    for (bool writing : {false, true}) {
      try {
        if (writing) {
          disk.openForWriting(name, 7)->commit(7);
        } else {
          disk.openForReading(name, 7);
        }
        ADD_FAILURE() << "opened for " << (writing ? "writing" : "reading");
      } catch (const KovError& e) {
        EXPECT_EQ(e.code(), ErrorCode::badFileName);
        EXPECT_EQ(e.failingPlace(), 7);
      }
    }
  }
  ::close(sock);
  struct stat st {};
  ASSERT_EQ(::lstat("FIFO", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "nothing replaced it";
}

// The temporary's name does not grow with the target's, so the longest name
// the file system takes saves, new and over an old file.
TEST_F(PosixDiskTest, LongestNamesSave) {
  for (size_t length : {245u, 255u}) {
    const std::string name(length, 'n');
    for (const char* contents : {"first", "second"}) {
      SCOPED_TRACE(std::to_string(length) + " " + contents);
      auto file = disk.openForWriting(name, 1);
      file->write(contents, 1);
      file->commit(1);
      EXPECT_EQ(read(name), contents);
    }
    std::filesystem::remove(name);
  }
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "no temporary left";
}

// Where the file system has unnamed files, a save in progress has no name
// at all: killed at any moment it leaves nothing beside the target.
TEST_F(PosixDiskTest, ASaveInProgressHasNoName) {
  const int probe = ::open(".", O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  write("A.DAT", "old");
  for (const char* name : {"A.DAT", "B.DAT"}) {
    SCOPED_TRACE(name);
    auto file = disk.openForWriting(name, 1);
    file->write("new", 1);
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(".")) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"A.DAT"});
    file->commit(1);
    EXPECT_EQ(read(name), "new");
  }
}

TEST_F(PosixDiskTest, ANewFileNeverReplacesAnything) {
  write("A.PNG", "old");
  ASSERT_EQ(::symlink("elsewhere", "LINK.PNG"), 0);
  for (const char* name : {"A.PNG", "LINK.PNG"}) {
    SCOPED_TRACE(name);
    try {
      disk.createNew(name, 9);
      ADD_FAILURE() << "created";
    } catch (const KovError& e) {
      EXPECT_EQ(e.code(), ErrorCode::fileAlreadyExists);
      EXPECT_EQ(e.failingPlace(), 9);
    }
  }
  // Taken while it was being written: the commit refuses, the other file stays.
  auto file = disk.createNew("B.PNG", 9);
  file->write("mine", 9);
  write("B.PNG", "theirs");
  EXPECT_THROW(file->commit(9), KovError);
  file.reset();
  EXPECT_EQ(read("B.PNG"), "theirs");
  EXPECT_EQ(read("A.PNG"), "old");
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
  auto fresh = disk.createNew("C.PNG", 9);
  fresh->write("png", 9);
  fresh->commit(9);
  EXPECT_EQ(read("C.PNG"), "png");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 4);
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// The temporaries of processes that are gone are removed by the first save
// in their directory in a run, not by every save: the directory is listed
// once. Another directory, or another run, is swept on its own first save.
TEST_F(PosixDiskTest, TemporariesOfProcessesThatAreGoneAreSweptOncePerDirectoryInARun) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = ".kov-tmp-" + std::to_string(gone) + "-1";
  std::filesystem::create_directory("SUB");
  auto save = [](PosixDisk& d, const std::string& name) {
    auto file = d.openForWriting(name, 1);
    file->write("x", 1);
    file->commit(1);
  };
  struct Step {
    const char* saved;  // the file saved, with the stale temporaries just put in "." and SUB
    bool newRun;        // a fresh disk, as a new run of the program has
    bool hereRemoved, subRemoved;
  };
  const Step steps[] = {
      {"A.DAT", false, true, false},      // the first save here sweeps here only
      {"B.DAT", false, false, false},     // a second save here lists nothing again
      {"SUB/C.DAT", false, false, true},  // the first save in SUB sweeps SUB
      {"./D.DAT", false, false, false},   // "." by another spelling is the same directory
      {"E.DAT", true, true, false},       // a new run sweeps again
  };
  PosixDisk first;
  PosixDisk second;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.saved);
    write(stale, "x");
    write("SUB/" + stale, "x");
    save(step.newRun ? second : first, step.saved);
    EXPECT_EQ(std::filesystem::exists(stale), !step.hereRemoved);
    EXPECT_EQ(std::filesystem::exists("SUB/" + stale), !step.subRemoved);
  }
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// In a directory shared with other users, only our own stale temporaries
// are removed: another user's stays, even one whose process is gone here.
TEST_F(PosixDiskTest, TheSweepRemovesOnlyOurOwnTemporaries) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string ours = ".kov-tmp-" + std::to_string(gone) + "-1";
  const std::string theirs = ".kov-tmp-" + std::to_string(gone) + "-2";
  write(ours, "x");
  write(theirs, "x");
  const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
  if (::chown(theirs.c_str(), other, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "this user cannot give a file to another";
  auto file = disk.openForWriting("A.DAT", 1);
  file->write("x", 1);
  file->commit(1);
  EXPECT_FALSE(std::filesystem::exists(ours));
  EXPECT_TRUE(std::filesystem::exists(theirs));
}

}  // namespace
}  // namespace kov
