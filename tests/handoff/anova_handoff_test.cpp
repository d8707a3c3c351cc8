// The analysis-of-variance hand-off: its screen, the file FE_INPUT.TXT and
// the end of the program.
#include "handoff/anova_handoff.h"

#include <gtest/gtest.h>

#include "dataset/routine_run.h"
#include "platform/errors.h"

namespace kov::testing {
namespace {

TEST(AnovaHandOff, ScreenRowsAndPrompt) {
  RoutineRun run("");
  EXPECT_EQ(run.call(anovaHandOff), RoutineRun::Ending::keysRanOut);
  EXPECT_EQ(run.row(1), std::string(80, '-'));
  EXPECT_EQ(run.row(2), "   This routine calls the FRONT END program. It in turn calls the Analysis of   ");
  EXPECT_EQ(run.row(3), "   Variance program BMD-08V.  The BMD programs can only be used under license.  ");
  std::string credit = "   The FRONT END program was written by Zelverin, Ph.D.";
  EXPECT_EQ(run.row(4), credit + std::string(80 - credit.size(), ' '));
  EXPECT_EQ(run.row(5), std::string(80, '-'));
  EXPECT_EQ(run.row(6), std::string(80, ' '));
  EXPECT_EQ(run.row(8).substr(0, 15), "Press RETURN   ");
  const Console& con = run.session().console;
  EXPECT_EQ(con.row(), 8);
  EXPECT_EQ(con.column(), 15);
  EXPECT_EQ(con.border(), kColourMonitor[4]);
  EXPECT_EQ(con.cell(2, 1).fg, kColourMonitor[2]);
  EXPECT_EQ(con.cell(2, 1).bg, kColourMonitor[3]);
  EXPECT_EQ(con.cell(8, 1).fg, kColourMonitor[7]);
  EXPECT_EQ(con.cell(8, 1).bg, kColourMonitor[6]);
}

TEST(AnovaHandOff, WritesTheFileAndEndsTheProgram) {
  struct Case {
    const char* name;
    std::string fileName;
    std::string keys;
    std::string bytes;
    bool asked;
  };
  const Case cases[] = {
      {"after a load or save", "PREPOST.DAT", "\r", "bmd.ctl\r\nPREPOST.DAT\r\n\x1a", false},
      {"name typed", "", "\rMY.DAT\r", "bmd.ctl\r\nMY.DAT\r\n\x1a", true},
      {"Return at the name", "", "\r\r", "bmd.ctl\r\n\r\n\x1a", true},
      {"any text at the first prompt", "A.DAT", "go on\r", "bmd.ctl\r\nA.DAT\r\n\x1a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineRun run(c.keys);
    run.writeFile("FE_INPUT.TXT", "an older hand-off, longer than the new one\r\n\x1a");
    run.data().fileName = c.fileName;
    ASSERT_EQ(run.call(anovaHandOff), RoutineRun::Ending::programEnd);
    EXPECT_EQ(run.readFile("FE_INPUT.TXT"), c.bytes);
    EXPECT_EQ(run.shown("Enter name of data file?"), c.asked);
    EXPECT_EQ(run.files().size(), 1u) << "no temporary file left behind";
    const Console& con = run.session().console;
    EXPECT_EQ(con.toString(), std::string(25, '\n'));
    EXPECT_EQ(con.foreground(), 15);
    EXPECT_EQ(con.background(), 0);
    EXPECT_EQ(con.border(), 0);
  }
}

TEST(AnovaHandOff, TypedNameBecomesTheFileName) {
  RoutineRun run("\rMY.DAT\r");
  run.call(anovaHandOff);
  EXPECT_EQ(run.data().fileName, "MY.DAT");
}

TEST(AnovaHandOff, QLeavesTheOldFileUntouched) {
  for (const char* key : {"q\r", "Q\r"}) {
    SCOPED_TRACE(key);
    RoutineRun run(key);
    run.writeFile("FE_INPUT.TXT", "old");
    EXPECT_EQ(run.call(anovaHandOff), RoutineRun::Ending::returned);
    EXPECT_EQ(run.readFile("FE_INPUT.TXT"), "old");
  }
}

TEST(AnovaHandOff, CommaAnswerIsRefused) {
  RoutineRun run("a,b\r");
  run.data().fileName = "X.DAT";
  EXPECT_EQ(run.call(anovaHandOff), RoutineRun::Ending::keysRanOut);
  EXPECT_TRUE(run.shown("Press RETURN  a,b\n?Redo from start\nPress RETURN"));
  EXPECT_FALSE(run.fileExists("FE_INPUT.TXT"));
}

// A disk whose files fail when they are closed, as a full disk would.
class FullDisk : public Disk {
 public:
  explicit FullDisk(Disk& real) : real_(real) {}
  std::unique_ptr<InputFile> openForReading(const std::string& name, int place) override {
    return real_.openForReading(name, place);
  }
  std::unique_ptr<OutputFile> openForWriting(const std::string& name, int place) override {
    struct Failing : OutputFile {
      std::unique_ptr<OutputFile> real;
      void write(std::string_view bytes, int place) override { real->write(bytes, place); }
      void commit(int place) override { raise(ErrorCode::diskFull, place); }
    };
    auto file = std::make_unique<Failing>();
    file->real = real_.openForWriting(name, place);
    return file;
  }
  void renameFile(const std::string& from, const std::string& to, int place) override {
    real_.renameFile(from, to, place);
  }
  std::vector<std::string> listFiles(int place) override { return real_.listFiles(place); }

 private:
  Disk& real_;
};

TEST(AnovaHandOff, AFailureAtCloseLeavesNoHalfFile) {
  RoutineRun run("\r\r\r\r\r\r");
  FullDisk disk(run.session().machine.disk());
  // The routine reaches the disk through the machine; swap in the failing one.
  struct Swap : Machine {
    Machine& m;
    Disk& d;
    Swap(Machine& machine, Disk& disk) : m(machine), d(disk) {}
    Display& display() override { return m.display(); }
    Keyboard& keyboard() override { return m.keyboard(); }
    Clock& clock() override { return m.clock(); }
    PrinterPort& printer() override { return m.printer(); }
    Disk& disk() override { return d; }
  } machine(run.session().machine, disk);
  Session failing(machine);
  failing.colours = run.session().colours;
  failing.recovery.install();
  failing.data.fileName = "A.DAT";
  try {
    anovaHandOff(failing);
  } catch (...) {
  }
  EXPECT_FALSE(run.fileExists("FE_INPUT.TXT"));
  EXPECT_TRUE(run.files().empty()) << "the temporary file is removed";
}

}  // namespace
}  // namespace kov::testing
