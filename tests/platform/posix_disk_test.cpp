// The real disk: names kept in code page 437 inside and UTF-8 on disk, the
// existence probe, and writing through a temporary file.
#include "platform/posix_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"

namespace kov {
namespace {

struct PosixDiskTest : ::testing::Test {
  std::string dir, previous;
  PosixDisk disk;
  void SetUp() override {
    char tmpl[] = "/tmp/kov-disk-XXXXXX";
    dir = ::mkdtemp(tmpl);
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }
  static void write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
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
  auto file = disk.openForWriting("\x81" "ber.dat", 1);  // cp437 129 is u with diaeresis
  file->write("x", 1);
  file->commit(1);
  EXPECT_EQ(read("\xC3\xBC" "ber.dat"), "x");
  write("\xE5\x90\x8D.txt", "");  // a CJK character has no cp437 form
  write("bad\xFF.txt", "");       // not UTF-8
  std::filesystem::create_directory("SUB");
  EXPECT_EQ(listed(), (std::vector<std::string>{"?.txt", "bad?.txt", "\x81" "ber.dat"}));
  EXPECT_EQ(disk.openForReading("\x81" "ber.dat", 1)->readByte(1), uint8_t{'x'});
}

TEST_F(PosixDiskTest, TheExistenceProbe) {
  write("A.DAT", "a");
  EXPECT_EQ(probe("A.DAT"), ErrorCode::fileAlreadyExists);
  EXPECT_EQ(probe("NEW.DAT"), ErrorCode::fileNotFound);
  EXPECT_EQ(probe("A.DAT/x"), ErrorCode::badFileName);
  EXPECT_EQ(probe(""), ErrorCode::badFileName);
  EXPECT_EQ(read("A.DAT"), "a");
}

TEST_F(PosixDiskTest, NothingReachesTheFileBeforeTheCommit) {
  write("A.DAT", "old");
  ::chmod("A.DAT", 0640);
  {
    auto file = disk.openForWriting("A.DAT", 1);
    file->write("new contents", 1);
    EXPECT_EQ(read("A.DAT"), "old");
    EXPECT_EQ(listed(), std::vector<std::string>{"A.DAT"});  // the temporary is not listed
  }  // dropped without a commit, as after a failure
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

TEST_F(PosixDiskTest, RefusedNamesAndMissingFiles) {
  std::filesystem::create_directory("SUB");
  struct Case {
    std::string name;
    ErrorCode reading;
  };
  const Case cases[] = {{"NONE.DAT", ErrorCode::fileNotFound}, {"SUB", ErrorCode::badFileName},
                        {"", ErrorCode::badFileName}, {std::string(300, 'x'), ErrorCode::badFileName}};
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

}  // namespace
}  // namespace kov
