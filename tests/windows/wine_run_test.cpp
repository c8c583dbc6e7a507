// Whole runs of the Windows programs (64-bit and 32-bit) under Wine, beside the same runs of the
// program for this machine: both must write the same control file and the same standard output, byte
// for byte.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Wine shows this machine's root as drive Z:.
std::string windowsPath(const std::string& path) {
  std::string converted = "Z:" + path;
  for (char& c : converted) c = c == '/' ? '\\' : c;
  return converted;
}

// One of the Windows programs and the Wine launcher that runs it.
using Program = testing::EmulatedProgram;

std::map<std::string, std::string> wineEnvironment() {
  return {{"WINEPREFIX", KESTREL_WINE_PREFIX}, {"WINEDEBUG", "-all"}, {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}};
}

// Runs the Windows program; `ra` is given as a path of this machine and handed over as Z:\...\.
// Wine sets ComSpec to its cmd.exe whatever this machine's environment says, so another interpreter
// is set by that cmd.exe before it starts the program.
testing::ProgramResult runWindows(const Program& windows, const std::string& directory, const std::string& ra,
                                  const std::string& comspec = "") {
  std::map<std::string, std::string> environment = wineEnvironment();
  if (!ra.empty()) environment["RA"] = windowsPath(ra);
  if (comspec.empty()) return testing::runCommand({windows.emulator, windows.program}, directory, environment);
  return testing::runCommand(
      {windows.emulator, "cmd", "/c", "set ComSpec=" + comspec + "&& " + windowsPath(windows.program)}, directory,
      environment);
}

class WindowsProgram : public ::testing::TestWithParam<Program> {};

testing::ProgramResult runHere(const std::string& directory, const std::string& ra) {
  std::map<std::string, std::string> environment;
  if (!ra.empty()) environment["RA"] = ra;
  return testing::runProgram(directory, environment);
}

std::string board() {
  return areaRecord("New Uploads", "C:\\FILES\\UPLOAD\\", 10) + areaRecord("Sysop Only", "D:\\SYSOP", -1) +
         areaRecord("Every \x01\x1b\xb0\xff byte", "C:\\A PATH THAT IS LONGER THAN 22\\", 32767);
}

TEST_P(WindowsProgram, ConvertsLikeTheProgramForThisMachine) {
  TempDir windows, here;
  writeFile(windows.prefix() + "FILES.RA", board());
  writeFile(here.prefix() + "FILES.RA", board());

  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), windows.prefix());
  const testing::ProgramResult expected = runHere(here.path(), here.prefix());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, expected.output);  // CR LF exactly once: standard output is written in binary
  EXPECT_EQ(readFile(windows.prefix() + "FLSEARCH.CTL"), readFile(here.prefix() + "FLSEARCH.CTL"));
  EXPECT_EQ(readFile(windows.prefix() + "FILES.RA"), board());
  EXPECT_FALSE(exists(windows.prefix() + "TEMP$$$$"));  // deleted through Wine's cmd.exe
}

TEST_P(WindowsProgram, WithoutRaUsesTheCurrentDirectory) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  EXPECT_EQ(runWindows(GetParam(), windows.path(), "").exitStatus, 0);
  EXPECT_TRUE(exists(windows.prefix() + "FLSEARCH.CTL"));
}

TEST_P(WindowsProgram, WithoutRaOrAreaFileAdvisesAndStops) {
  TempDir windows, here;
  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), "");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, runHere(here.path(), "").output);
  EXPECT_TRUE(std::filesystem::is_empty(windows.path()));
}

TEST_P(WindowsProgram, MissingDirectoryEndsInTheFailureReport) {
  TempDir windows;
  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), windows.prefix() + "missing/");
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = "\r\nPath not found in module KESTREL  at address 0007:0001\r\n";
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
  EXPECT_TRUE(exists(windows.prefix() + "TEMP$$$$"));
}

TEST_P(WindowsProgram, ControlFileThatIsADirectoryIsAnAccessError) {
  TempDir windows;
  std::filesystem::create_directory(windows.prefix() + "FLSEARCH.CTL");
  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), windows.prefix());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("\r\nPath/File access error in module KESTREL  at address 0007:0001\r\n"),
            std::string::npos);
}

TEST_P(WindowsProgram, InterpreterThatCannotStartIsReported) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), windows.prefix(), "C:\\NO\\SUCH.EXE");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Conversion complete...\r\n\r\nIllegal function call in module KESTREL  at "
                               "address 000D:0001\r\n"),
            std::string::npos);
  EXPECT_TRUE(exists(windows.prefix() + "TEMP$$$$"));
}

struct ArgumentCase {
  const char* argument;
  int exitStatus;
  const char* outputStart;
};

// The arguments as on Linux, /? included: they print, and touch nothing.
TEST_P(WindowsProgram, ArgumentsPrintAndTouchNothing) {
  // The program's own text ends its lines in CR LF on Windows, as all its text does.
  const ArgumentCase cases[] = {{"/?", 0, "Usage: kestrel [--help | -h | /? | --version]\r\n"},
                                {"--help", 0, "Usage: kestrel"},
                                {"--version", 0, "kestrel " KESTREL_VERSION "\r\n"},
                                {"--board", 2, ""}};
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.argument);
    TempDir dir;
    const testing::ProgramResult result =
        testing::runCommand({GetParam().emulator, GetParam().program, c.argument}, dir.path(), wineEnvironment());
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.output.substr(0, std::string(c.outputStart).size()), c.outputStart);
    EXPECT_FALSE(exists(dir.prefix() + "FILES.RA"));
    EXPECT_FALSE(exists(dir.prefix() + "FLSEARCH.CTL"));
    EXPECT_FALSE(exists(dir.prefix() + "TEMP$$$$"));
  }
}

// The help says how RA is set on Windows and what deletes the scratch file without COMSPEC.
TEST_P(WindowsProgram, HelpIsTheWindowsOne) {
  TempDir dir;
  const testing::ProgramResult result =
      testing::runCommand({GetParam().emulator, GetParam().program, "--help"}, dir.path(), wineEnvironment());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.output.find("(SET RA=C:\\RA\\)"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(" \\COMMAND.COM in the root folder of the current drive\r\n"), std::string::npos);
  for (std::size_t at = 0; (at = result.output.find('\n', at)) != std::string::npos; ++at) {
    ASSERT_TRUE(at > 0 && result.output[at - 1] == '\r') << "a bare line feed at " << at;
  }
}

// An unknown argument points at the help as Windows asks for it.
TEST_P(WindowsProgram, UnknownArgumentPointsAtTheWindowsHelp) {
  TempDir dir, errors;
  const testing::ProgramResult result =
      testing::runCommand({"/bin/sh", "-c", "exec \"$0\" \"$1\" --board 2>\"$2\"", GetParam().emulator,
                           GetParam().program, errors.prefix() + "err"},
                          dir.path(), wineEnvironment());
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(readFile(errors.prefix() + "err"), "kestrel: unknown argument '--board'; see 'KESTREL /?'\r\n");
}

// Standard output that refuses the text (here /dev/full): the control file is made as it would be, one
// line on standard error says the text was lost, and the run ends 1.
TEST_P(WindowsProgram, StandardOutputThatRefusesTheTextIsSaidAndIsNoSuccess) {
  TempDir dir, errors;
  writeFile(dir.prefix() + "FILES.RA", board());
  std::map<std::string, std::string> environment = wineEnvironment();
  environment["RA"] = windowsPath(dir.prefix());
  const testing::ProgramResult result =
      testing::runCommand({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full 2>\"$2\"", GetParam().emulator,
                           GetParam().program, errors.prefix() + "err"},
                          dir.path(), environment);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(readFile(errors.prefix() + "err"), "kestrel: cannot write to standard output\r\n");
  TempDir here;
  writeFile(here.prefix() + "FILES.RA", board());
  runHere(here.path(), here.prefix());
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), readFile(here.prefix() + "FLSEARCH.CTL"));
}

// A wildcard or a control byte in a name is "Bad file name" before anything is opened or created.
TEST_P(WindowsProgram, WildcardOrControlByteInRaIsABadFileName) {
  for (const char* part : {"a*b", "a?b", "a\x01b"}) {
    SCOPED_TRACE(part);
    TempDir dir;
    const testing::ProgramResult result = runWindows(GetParam(), dir.path(), dir.prefix() + part + "/");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("Bad file name in module KESTREL  at address 0007:0001\r\n"), std::string::npos)
        << result.output;
  }
}

std::string reportOf(const testing::ProgramResult& result) {
  const std::size_t start = result.output.rfind("\r\n", result.output.size() - 3);
  return start == std::string::npos ? result.output : result.output.substr(start + 2);
}

// A drive letter that does not exist: CreateFile calls it a missing path, or a missing file in its
// root, and the drive's root tells.
TEST_P(WindowsProgram, MissingDriveIsDeviceUnavailable) {
  for (const char* ra : {"Q:\\BOARD\\", "Q:\\", "Q:"}) {
    SCOPED_TRACE(ra);
    TempDir windows;
    std::map<std::string, std::string> environment = wineEnvironment();
    environment["RA"] = ra;
    const testing::ProgramResult result =
        testing::runCommand({GetParam().emulator, GetParam().program}, windows.path(), environment);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(reportOf(result), "Device unavailable in module KESTREL  at address 0007:0001\r\n");
  }
}

// Runs the Windows program while a second Wine process holds `file` (see hold_file.cpp; `how` is its
// third argument, or empty).
testing::ProgramResult runWhileHeld(const Program& windows, const TempDir& dir, const std::string& file,
                                    const std::string& how) {
  const std::string holder = std::filesystem::path(windows.program).parent_path() / "hold_file.exe";
  const std::string marker = dir.prefix() + "held";
  FILE* held = ::popen(("env WINEPREFIX=" KESTREL_WINE_PREFIX " WINEDEBUG=-all " + std::string(windows.emulator) + " " +
                        holder + " '" + windowsPath(file) + "' '" + windowsPath(marker) + "' " + how)
                           .c_str(),
                       "w");
  if (held == nullptr) {
    ADD_FAILURE() << "no second process";
    return {};
  }
  for (int tries = 0; tries < 400 && !exists(marker); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(exists(marker)) << "the second process did not open the file";
  const testing::ProgramResult result = runWindows(windows, dir.path(), dir.prefix());
  ::pclose(held);  // its standard input ends, and so does it
  std::filesystem::remove(marker);
  return result;
}

// Another process holds FILES.RA with no sharing: every way of opening it meets a sharing conflict.
TEST_P(WindowsProgram, AreaFileHeldByAnotherProcessIsPermissionDenied) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  const testing::ProgramResult result = runWhileHeld(GetParam(), windows, windows.prefix() + "FILES.RA", "");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(reportOf(result), "Permission denied in module KESTREL  at address 0008:0001\r\n");
}

// One run at a time: the control file is opened denying other writers, so a run that finds another
// writer on it (another run) fails at that open and leaves the file as it was.
TEST_P(WindowsProgram, ControlFileWithAnotherWriterIsPermissionDenied) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  writeFile(windows.prefix() + "FLSEARCH.CTL", "the last good one\r\n");
  const testing::ProgramResult result = runWhileHeld(GetParam(), windows, windows.prefix() + "FLSEARCH.CTL", "writer");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(reportOf(result), "Permission denied in module KESTREL  at address 0007:0001\r\n");
  EXPECT_EQ(readFile(windows.prefix() + "FLSEARCH.CTL"), "the last good one\r\n");
}

// CREATE_ALWAYS with normal attributes refuses an existing hidden or system file; the control file is
// emptied where it stands instead, and keeps its attributes. (Wine keeps the system attribute of any
// file, the hidden one only where the file system can store it, so the system one is what is checked.)
TEST_P(WindowsProgram, SystemControlFileIsReplacedAndKeepsItsAttributes) {
  TempDir windows, here;
  writeFile(windows.prefix() + "FILES.RA", board());
  writeFile(here.prefix() + "FILES.RA", board());
  writeFile(windows.prefix() + "FLSEARCH.CTL", "an old control file\r\n");
  const std::string control = windowsPath(windows.prefix() + "FLSEARCH.CTL");
  std::map<std::string, std::string> environment = wineEnvironment();
  ASSERT_EQ(
      testing::runCommand({GetParam().emulator, "cmd", "/c", "attrib +h +s " + control}, windows.path(), environment)
          .exitStatus,
      0);
  const testing::ProgramResult result = runWindows(GetParam(), windows.path(), windows.prefix());
  EXPECT_EQ(result.exitStatus, 0);
  runHere(here.path(), here.prefix());
  EXPECT_EQ(readFile(windows.prefix() + "FLSEARCH.CTL"), readFile(here.prefix() + "FLSEARCH.CTL"));
  const std::string attributes =
      testing::runCommand({GetParam().emulator, "cmd", "/c", "attrib " + control}, windows.path(), environment).output;
  EXPECT_NE(attributes.substr(0, attributes.find(' ')).find('S'), std::string::npos) << attributes;
}

// A read-only FLSEARCH.CTL refuses to be written for an ordinary user (root writes it anyway), so the
// programs run as nobody, in a Wine prefix of nobody's own, when the tests run as root.
TEST(WindowsPrograms, ReadOnlyControlFileIsAnAccessErrorForAnOrdinaryUser) {
  TempDir home;
  const std::string board = home.prefix() + "board/";
  std::filesystem::create_directory(board);
  writeFile(board + "FILES.RA", areaRecord("One", "C:\\ONE\\", 1));
  writeFile(board + "FLSEARCH.CTL", "kept\r\n");
  std::filesystem::permissions(board + "FLSEARCH.CTL", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
  std::vector<std::string> asUser;
  if (::geteuid() == 0) {
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + home.path() + " && chmod 755 " + home.path()).c_str()), 0);
    asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  for (const auto& [wine, program] :
       {std::pair{KESTREL_WINE, KESTREL_WINDOWS_PROGRAM}, std::pair{KESTREL_WINE32, KESTREL_WINDOWS_PROGRAM32}}) {
    SCOPED_TRACE(program);
    const std::string copy = home.prefix() + "kestrel-" + std::to_string(std::string(wine).size()) + ".exe";
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::all);
    std::vector<std::string> command = asUser;
    command.insert(command.end(),
                   {"/usr/bin/env", "HOME=" + home.path(), "WINEPREFIX=" + home.prefix() + "prefix", "WINEDEBUG=-all",
                    "WINEDLLOVERRIDES=winemenubuilder.exe=d", "RA=" + windowsPath(board), wine, copy});
    const testing::ProgramResult result = testing::runCommand(command, home.path(), {});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(reportOf(result), "Path/File access error in module KESTREL  at address 0007:0001\r\n");
    EXPECT_EQ(readFile(board + "FLSEARCH.CTL"), "kept\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsProgram,
                         ::testing::Values(Program{"Windows64", KESTREL_WINE, KESTREL_WINDOWS_PROGRAM},
                                           Program{"Windows32", KESTREL_WINE32, KESTREL_WINDOWS_PROGRAM32}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrel
