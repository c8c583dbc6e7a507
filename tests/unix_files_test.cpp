// Whole runs of the built program against what Unix puts where a file should be: closed standard
// descriptors, boards with DOS-cased names, directories that cannot be listed, an old control file
// kept by a run that fails early, FIFOs and devices in place of files, and a file-size limit.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::exists;
using testing::numberedAreas;
using testing::readFile;
using testing::referenceControlFile;
using testing::shell;
using testing::TempDir;
using testing::writeFile;
using testing::writeScript;

struct ClosedCase {
  const char* title;
  const char* script;
};

std::ostream& operator<<(std::ostream& out, const ClosedCase& c) { return out << c.title; }

class ClosedDescriptors : public ::testing::TestWithParam<ClosedCase> {};

// No file of the run takes the place of a closed standard descriptor: the text goes nowhere, and the
// command interpreter finds all three open (on /dev/null).
TEST_P(ClosedDescriptors, ControlFileComesOutExact) {
  TempDir dir;
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(5));
  const std::string interpreter = dir.prefix() + "interpreter";
  writeScript(interpreter,
              "#!/bin/sh\n"
              "open=''; for fd in 0 1 2; do [ -e /proc/$$/fd/$fd ] && open=\"$open$fd\"; done\n"
              "echo \"$open\" >open-descriptors; rm -f 'TEMP$$$$'\n");
  const testing::ProgramResult result =
      shell(GetParam().script, dir.path(), {{"RA", dir.prefix()}, {"COMSPEC", interpreter}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(5)));
  EXPECT_FALSE(exists(dir.prefix() + "TEMP$$$$"));
  EXPECT_EQ(readFile(dir.prefix() + "open-descriptors"), "012\n");
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedDescriptors,
                         ::testing::Values(ClosedCase{"InputAndOutput", "exec \"$0\" <&- >&-"},
                                           ClosedCase{"OutputOnly", "exec \"$0\" >&-"},
                                           ClosedCase{"AllThree", "exec \"$0\" <&- >&- 2>&-"}),
                         [](const auto& param) { return std::string(param.param.title); });

// A board copied from DOS, with its files in lower case.
TEST(CaseVariants, LowerCaseBoardIsConvertedInPlace) {
  TempDir board;
  TempDir work;
  writeFile(board.prefix() + "files.ra", numberedAreas(3));
  writeFile(board.prefix() + "flsearch.ctl", "old contents\r\n");
  writeFile(work.prefix() + "temp$$$$", "");
  const testing::ProgramResult result = testing::runProgram(work.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(readFile(board.prefix() + "flsearch.ctl"), referenceControlFile(numberedAreas(3)));
  EXPECT_FALSE(exists(board.prefix() + "FILES.RA"));
  EXPECT_FALSE(exists(board.prefix() + "FLSEARCH.CTL"));
  EXPECT_FALSE(exists(work.prefix() + "temp$$$$"));  // the scratch file the run used is the one deleted
  EXPECT_FALSE(exists(work.prefix() + "TEMP$$$$"));
}

TEST(CaseVariants, ProbeFindsALowerCaseAreaFile) {
  TempDir dir;
  writeFile(dir.prefix() + "Files.Ra", numberedAreas(2));
  const testing::ProgramResult result = testing::runProgram(dir.path(), {});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(2)));
}

TEST(CaseVariants, SeveralMatchesTakeTheFirstInByteOrderAndTheExactNameWins) {
  TempDir dir;
  writeFile(dir.prefix() + "files.RA", numberedAreas(1));
  writeFile(dir.prefix() + "Files.ra", numberedAreas(2));  // "F" comes before "f"
  testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(2)));
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(4));
  testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(4)));
}

// Of several variants, a file wins over a FIFO that comes first in byte order.
TEST(CaseVariants, AFileIsPreferredToAFifo) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.prefix() + "Files.ra").c_str(), 0600), 0);
  writeFile(dir.prefix() + "files.ra", numberedAreas(2));
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(2)));
}

// A directory that cannot be listed may hold a variant of the name: nothing is created in its place
// (that would hide the real file from every later run), and the open fails with the listing's error.
TEST(CaseVariants, UnlistableDirectoryFailsTheOpenAndCreatesNothing) {
  TempDir board, work;
  writeFile(board.prefix() + "FLSEARCH.CTL", "the last good control file\r\n");
  std::filesystem::permissions(board.prefix() + "FLSEARCH.CTL", std::filesystem::perms::all);
  std::filesystem::permissions(work.path(), std::filesystem::perms::all);
  // Others may pass through the board's directory, and write in it, but not list it.
  std::filesystem::permissions(board.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_write |
                                                 std::filesystem::perms::others_exec);
  const testing::ProgramResult result =
      testing::runCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", KESTREL_BINARY},
                          work.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Path/File access error in module KESTREL  at address 0008:0001\r\n"), std::string::npos)
      << result.output;
  EXPECT_FALSE(exists(board.prefix() + "FILES.RA"));
  EXPECT_EQ(readFile(board.prefix() + "FLSEARCH.CTL"), "the last good control file\r\n");
}

// A run that fails before FILES.RA is read leaves an existing control file as it was; a new or empty
// one gets the header, as the files of a run that failed later keep what was written.
struct KeptCase {
  const char* name;
  bool exists;
  std::string contents;
  bool kept;  // or the header only
};

std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

class EarlyFailure : public ::testing::TestWithParam<KeptCase> {};

TEST_P(EarlyFailure, KeepsTheLastGoodControlFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.prefix() + "FILES.RA");  // refused at the open
  if (GetParam().exists) writeFile(dir.prefix() + "FLSEARCH.CTL", GetParam().contents);
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Path/File access error in module KESTREL  at address 0008:0001"), std::string::npos);
  const std::string header = referenceControlFile("").substr(0, referenceControlFile("").find("; End"));
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), GetParam().kept ? GetParam().contents : header);
}

INSTANTIATE_TEST_SUITE_P(ControlFiles, EarlyFailure,
                         ::testing::Values(KeptCase{"Good", true, ";\r\n; the last good one\r\nC:\\FILES  1  Files\r\n",
                                                    true},
                                           KeptCase{"OneByte", true, "x", true}, KeptCase{"Empty", true, "", false},
                                           KeptCase{"Missing", false, "", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// RA is used exactly as given: only the fixed name is taken without its case.
TEST(CaseVariants, TheDirectoryPrefixKeepsItsCase) {
  TempDir dir;
  writeFile(dir.prefix() + "boardfiles.ra", numberedAreas(2));
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix() + "Board"}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(exists(dir.prefix() + "BoardFILES.RA"));  // created empty: no area converted
  EXPECT_EQ(readFile(dir.prefix() + "BoardFLSEARCH.CTL").find("C:\\FILES"), std::string::npos);
}

struct NotAFileCase {
  const char* title;
  const char* name;  // made a FIFO or a directory
  bool directory;
  const char* reportLine;
};

std::ostream& operator<<(std::ostream& out, const NotAFileCase& c) { return out << c.title; }

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// Never a wait: the run refuses what is no file at its open, with the access error.
TEST_P(NotAFile, IsRefusedAtTheOpen) {
  TempDir dir;
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(2));
  const std::string name = dir.prefix() + GetParam().name;
  std::filesystem::remove(name);
  if (GetParam().directory) {
    std::filesystem::create_directory(name);
  } else {
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  }
  // Should the run wait after all, the time limit ends it and the test fails, rather than hangs.
  const testing::ProgramResult result = shell("exec timeout 10 \"$0\"", dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = std::string("\r\n") + GetParam().reportLine + "\r\n";
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
}

INSTANTIATE_TEST_SUITE_P(
    Opens, NotAFile,
    ::testing::Values(NotAFileCase{"FifoControlFile", "FLSEARCH.CTL", false,
                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                      NotAFileCase{"FifoScratchFile", "TEMP$$$$", false,
                                   "Path/File access error in module KESTREL  at address 0005:0001"},
                      NotAFileCase{"DirectoryScratchFile", "TEMP$$$$", true,
                                   "Path/File access error in module KESTREL  at address 0005:0001"},
                      NotAFileCase{"FifoAreaFile", "FILES.RA", false,
                                   "Path/File access error in module KESTREL  at address 0008:0001"}),
    [](const auto& param) { return std::string(param.param.title); });

// A device is written as a device expects, waiting while it takes nothing: the run's link to a
// terminal whose output is stopped (as by XOFF) writes the control file once it starts again.
TEST(DeviceControlFile, AStoppedTerminalIsWaitedFor) {
  TempDir dir;
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(3));
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string name = ::ptsname(master);
  const int terminal = ::open(name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios modes{};
  ASSERT_EQ(::tcgetattr(terminal, &modes), 0);
  ::cfmakeraw(&modes);  // the bytes as written
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &modes), 0);
  ASSERT_EQ(::tcflow(terminal, TCOOFF), 0);
  std::filesystem::create_symlink(name, dir.prefix() + "FLSEARCH.CTL");
  std::thread restart([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::tcflow(terminal, TCOON);
  });
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  restart.join();
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  const std::string expected = referenceControlFile(numberedAreas(3));
  std::string received;
  pollfd ready{master, POLLIN, 0};
  while (received.size() < expected.size() && ::poll(&ready, 1, 2000) == 1) {
    char bytes[4096];
    const ssize_t got = ::read(master, bytes, sizeof bytes);
    if (got <= 0) break;
    received.append(bytes, static_cast<std::size_t>(got));
  }
  EXPECT_EQ(received, expected);
  ::close(terminal);
  ::close(master);
}

TEST(NotAFile, ProbeAnswersForAFifo) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.prefix() + "FILES.RA").c_str(), 0600), 0);
  const testing::ProgramResult result = shell("exec timeout 10 \"$0\"", dir.path(), {});
  EXPECT_EQ(result.exitStatus, 2);  // no board here: the advice
  EXPECT_NE(result.output.find("Be sure to set your enviromental variable"), std::string::npos);
}

// A write past the file-size limit is a lost write like any other: the report, not a killed run.
TEST(FileSizeLimit, EndsInDiskFull) {
  TempDir dir;
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(200));
  const testing::ProgramResult result = shell("ulimit -f 4 && exec \"$0\"", dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = "\r\nDisk full in module KESTREL  at address 0009:0002\r\n";
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
}
}  // namespace
}  // namespace kestrel
