// A name typed in another case opens the one file it can mean.
#include "platform/file_name_case.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/errors.h"
#include "platform/posix_disk.h"
#include "support/temp_directory.h"

namespace kov {
namespace {

TEST(OpenForReadingInAnyCase, OpensTheOneFileOfThatNameInAnotherCase) {
  struct Case {
    std::vector<std::string> files;
    std::string typed;
    std::string opened;  // the name afterwards; empty: 53 raised
  };
  const Case cases[] = {
      {{"REGRESS.DAT"}, "regress.dat", "REGRESS.DAT"},
      {{"REGRESS.DAT"}, "Regress.Dat", "REGRESS.DAT"},
      {{"notes.txt"}, "NOTES.TXT", "notes.txt"},
      {{"REGRESS.DAT", "regress.dat"}, "regress.dat", "regress.dat"},  // the exact name first
      {{"REGRESS.DAT", "Regress.dat"}, "regress.dat", ""},             // two in another case: neither
      {{"REGRESS.DAT"}, "regres.dat", ""},
      {{"\x8E"
        "BER.DAT"},
       "\x84"
       "ber.dat",
       ""},  // only A to Z have two cases
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    testing::TempDirectory dir;
    PosixDisk disk;
    for (const std::string& f : c.files) disk.openForWriting(f, 1)->commit(1);
    std::string name = c.typed;
    if (c.opened.empty()) {
      try {
        openForReadingInAnyCase(disk, name, 1310);
        ADD_FAILURE() << "opened " << name;
      } catch (const KovError& e) {
        EXPECT_EQ(e.code(), ErrorCode::fileNotFound);
        EXPECT_EQ(e.failingPlace(), 1310);
      }
      EXPECT_EQ(name, c.typed);
    } else {
      EXPECT_NE(openForReadingInAnyCase(disk, name, 1310), nullptr);
      EXPECT_EQ(name, c.opened);
    }
  }
}

}  // namespace
}  // namespace kov
