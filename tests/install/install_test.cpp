// KOV installed like any other command: a staged `cmake --install`, the
// program run from there in an empty directory, the manual page rendered by
// man(1), the removal, and the Debian package built by CPack. These run the
// build's own install rules, so they share its install_manifest.txt and run
// one at a time.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/shell_command.h"
#include "support/temp_directory.h"

namespace kov::testing {
namespace {

namespace fs = std::filesystem;

// The regular files under `root`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

// What an install under /usr holds: the program, its manual page (gzipped),
// the help file, every sample data file of samples/, and the user's README,
// the copyright and the changelog (gzipped).
std::vector<std::string> expectedFiles() {
  std::vector<std::string> out = {"usr/bin/kov",
                                  "usr/share/man/man1/kov.1.gz",
                                  "usr/share/kov/KOV.HLP",
                                  "usr/share/doc/kov/README",
                                  "usr/share/doc/kov/copyright",
                                  "usr/share/doc/kov/changelog.gz"};
  for (const auto& e : fs::directory_iterator(std::string(KOV_SOURCE_DIR) + "/samples")) {
    const std::string ext = e.path().extension().string();
    if (ext == ".DAT" || ext == ".RAW") out.push_back("usr/share/kov/samples/" + e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// `make uninstall` on a staged install, as the Makefile runs it; its output in ./log.
int uninstall(const std::string& stage) {
  return shellStatus("cd " KOV_BUILD_DIR " && DESTDIR=" + stage +
                     " cmake -P " KOV_SOURCE_DIR "/cmake/uninstall.cmake > " + fs::current_path().string() +
                     "/log 2>&1");
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Install, StagedInstallRunsFromAnEmptyDirectoryAndComesOffAgain) {
  TempDirectory dir;
  const std::string stage = dir.path() + "/stage";
  ASSERT_EQ(shellStatus("DESTDIR=" + stage + " cmake --install " KOV_BUILD_DIR " --prefix /usr > log 2>&1"), 0)
      << dir.readFile("log");
  EXPECT_EQ(filesUnder(stage), expectedFiles());

  // Choice 7 in a directory without KOV.HLP reads the installed copy.
  fs::create_directory("empty");
  dir.writeFile("empty/keys", "n\r7\rq\r8\r");
  ASSERT_EQ(shellStatus("cd empty && " + stage + "/usr/bin/kov --keys keys --screens screens"), 0);
  const std::string screens = dir.readFile("empty/screens");
  EXPECT_NE(screens.find("KOV - A STATISTICS PACKAGE - HELP"), std::string::npos) << screens;
  EXPECT_EQ(screens.find("untrapped"), std::string::npos) << screens;
  EXPECT_FALSE(dir.fileExists("empty/KOV.HLP"));

  // The manual page renders without a warning; it and the changelog are as
  // gzip -9n makes them (no name, no time: the same bytes at every build).
  const std::string page = stage + "/usr/share/man/man1/kov.1.gz";
  EXPECT_EQ(shellStatus("zcat " + page + " | groff -ww -z -man 2> groff.err"), 0);
  EXPECT_EQ(dir.readFile("groff.err"), "");
  EXPECT_EQ(shellStatus("MANWIDTH=80 man -l " + page + " > man.out 2> man.err"), 0);
  EXPECT_EQ(dir.readFile("man.err"), "");
  for (const char* heading : {"SYNOPSIS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS", "DIAGNOSTICS"})
    EXPECT_NE(dir.readFile("man.out").find(heading), std::string::npos) << heading;
  for (const std::string& doc : {std::string("man/man1/kov.1"), std::string("doc/kov/changelog")}) {
    const std::string from = doc == "man/man1/kov.1" ? "kov.1" : "changelog";
    EXPECT_EQ(shellStatus("gzip -9n -c " KOV_SOURCE_DIR "/doc/" + from + " | cmp -s - " + stage + "/usr/share/" + doc +
                          ".gz"),
              0)
        << doc;
  }
  // The installed README is the user's: how to start, where the samples are.
  const std::string readme = dir.readFile("stage/usr/share/doc/kov/README");
  EXPECT_NE(readme.find("cp /usr/share/kov/samples/* ."), std::string::npos) << readme;
  EXPECT_EQ(readme.find("make "), std::string::npos) << "no build notes";

  // make uninstall takes every file away again, and every folder the
  // install made (here all of them: the stage was empty).
  ASSERT_EQ(uninstall(stage), 0) << dir.readFile("log");
  EXPECT_EQ(filesUnder(stage), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(stage)) << "usr/bin, usr/share/man/man1, usr/share/doc/kov, ... all go";
}

TEST(Install, UninstallLeavesTheFoldersThatWereThereBeforeOrHoldOtherFiles) {
  TempDirectory dir;
  const std::string stage = dir.path() + "/stage";
  fs::create_directories(stage + "/usr/bin");
  dir.writeFile("stage/usr/bin/other", "another program\n");
  fs::create_directories(stage + "/usr/share/man/man1");  // there before, and empty
  ASSERT_EQ(shellStatus("DESTDIR=" + stage + " cmake --install " KOV_BUILD_DIR " --prefix /usr > log 2>&1"), 0)
      << dir.readFile("log");
  dir.writeFile("stage/usr/share/doc/notes", "a file of the user's in a folder the install made\n");

  ASSERT_EQ(uninstall(stage), 0) << dir.readFile("log");
  EXPECT_EQ(filesUnder(stage), (std::vector<std::string>{"usr/bin/other", "usr/share/doc/notes"}));
  EXPECT_TRUE(fs::is_directory(stage + "/usr/share/man/man1")) << "it was there before the install";
  EXPECT_FALSE(fs::exists(stage + "/usr/share/kov"));
  EXPECT_FALSE(fs::exists(stage + "/usr/share/doc/kov"));

  // Once the user's file is gone, the next uninstall takes the folder the
  // install made and the file kept, and still none that was there before.
  fs::remove(stage + "/usr/share/doc/notes");
  ASSERT_EQ(uninstall(stage), 0) << dir.readFile("log");
  EXPECT_FALSE(fs::exists(stage + "/usr/share/doc"));
  EXPECT_TRUE(fs::is_directory(stage + "/usr/share/man/man1"));
  EXPECT_EQ(filesUnder(stage), std::vector<std::string>{"usr/bin/other"});
}

// `make run` builds `kov` and `make install` the installed program in one
// build directory: another install prefix must not make `kov` stale.
TEST(Install, AnotherPrefixRebuildsNothingOfTheLocalProgram) {
  TempDirectory dir;
  std::string prefix;
  for (const std::string& line : linesOf(readAll(KOV_BUILD_DIR "/CMakeCache.txt")))
    if (line.starts_with("CMAKE_INSTALL_PREFIX:PATH=")) prefix = line.substr(line.find('=') + 1);
  ASSERT_FALSE(prefix.empty());
  auto configure = [&](const std::string& with) {
    return shellStatus("cmake -S " KOV_SOURCE_DIR " -B " KOV_BUILD_DIR " -DCMAKE_INSTALL_PREFIX=" + with + " > " +
                       dir.path() + "/log 2>&1");
  };
  const auto built = fs::last_write_time(KOV_BUILD_DIR "/kov");
  ASSERT_EQ(configure(dir.path() + "/elsewhere"), 0) << dir.readFile("log");
  const int status = shellStatus("cmake --build " KOV_BUILD_DIR " --target kov > " + dir.path() + "/build.log 2>&1");
  EXPECT_EQ(configure(prefix), 0) << dir.readFile("log");
  ASSERT_EQ(status, 0) << dir.readFile("build.log");
  EXPECT_EQ(fs::last_write_time(KOV_BUILD_DIR "/kov"), built) << dir.readFile("build.log");
}

TEST(Package, TheDebHoldsTheInstalledFilesAndItsKovRuns) {
  TempDirectory dir;
  ASSERT_EQ(shellStatus("cpack -G DEB -B " + dir.path() + " --config " KOV_BUILD_DIR "/CPackConfig.cmake > log 2>&1"),
            0)
      << dir.readFile("log");
  ASSERT_EQ(shellStatus("dpkg --print-architecture > arch"), 0);
  const std::string deb = "kov_" KOV_VERSION "_" + linesOf(dir.readFile("arch")).at(0) + ".deb";
  ASSERT_TRUE(dir.fileExists(deb)) << deb;

  ASSERT_EQ(shellStatus("dpkg-deb -f " + deb + " Package Section Depends > fields"), 0);
  const std::string fields = dir.readFile("fields");
  EXPECT_NE(fields.find("Package: kov\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("Section: math\n"), std::string::npos) << fields;
  ASSERT_EQ(shellStatus("dpkg-deb -x " + deb + " root"), 0);
  // The packaged program links the system's libraries shared, whatever the
  // local build took (a static copy would miss the system's security
  // updates), and the dependencies come from them.
  ASSERT_EQ(shellStatus("readelf -d root/usr/bin/kov > needed"), 0);
  const std::string needed = dir.readFile("needed");
  for (const char* library : {"libpng16.so", "libsixel.so", "libtinfo.so", "libstdc++.so", "libc.so"})
    EXPECT_NE(needed.find(library), std::string::npos) << library << "\n" << needed;
  for (const char* package : {"libc6", "libpng16-16", "libsixel1", "libtinfo6", "libstdc++6"})
    EXPECT_NE(fields.find(package), std::string::npos) << package << "\n" << fields;

  // Stripped, its debugging information apart: the debug file beside the
  // built program has the same build id, and the program names it.
  ASSERT_EQ(shellStatus("readelf -S -n root/usr/bin/kov > sections"), 0);
  const std::string sections = dir.readFile("sections");
  EXPECT_EQ(sections.find(".symtab"), std::string::npos) << sections;
  EXPECT_EQ(sections.find(".debug_"), std::string::npos) << sections;
  EXPECT_NE(sections.find(".gnu_debuglink"), std::string::npos) << sections;
  ASSERT_EQ(shellStatus("readelf -S -n " KOV_BUILD_DIR "/installed/kov.debug > debug 2> /dev/null"), 0);
  const std::string debug = dir.readFile("debug");
  EXPECT_NE(debug.find(".debug_info"), std::string::npos);
  auto buildId = [](const std::string& notes) {
    const size_t at = notes.find("Build ID: ");
    return at == std::string::npos ? std::string() : notes.substr(at, notes.find('\n', at) - at);
  };
  EXPECT_FALSE(buildId(sections).empty());
  EXPECT_EQ(buildId(debug), buildId(sections));

  // Debian's own checks find no error and no warning.
  EXPECT_EQ(shellStatus("lintian --fail-on error,warning " + deb + " > lintian.out 2> lintian.err"), 0)
      << dir.readFile("lintian.out") << dir.readFile("lintian.err");
  for (const std::string& line : linesOf(dir.readFile("lintian.out")))
    EXPECT_FALSE(line.starts_with("E:") || line.starts_with("W:")) << line;

  EXPECT_EQ(filesUnder(dir.path() + "/root"), expectedFiles());
  ASSERT_EQ(shellStatus("root/usr/bin/kov --version > version"), 0);
  EXPECT_EQ(dir.readFile("version"), "kov " KOV_VERSION "\n");
}

}  // namespace
}  // namespace kov::testing
