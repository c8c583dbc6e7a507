// Whole runs of the Windows program under Wine, beside the same runs of the program for this machine:
// both must write the same control file and the same standard output, byte for byte.
#include <filesystem>

#include <gtest/gtest.h>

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

// Runs the Windows program; `ra` is given as a path of this machine and handed over as Z:\...\.
// Wine sets ComSpec to its cmd.exe whatever this machine's environment says, so another interpreter
// is set by that cmd.exe before it starts the program.
testing::ProgramResult runWindows(const std::string& directory, const std::string& ra,
                                  const std::string& comspec = "") {
  std::map<std::string, std::string> environment = {{"WINEPREFIX", KESTREL_WINE_PREFIX}, {"WINEDEBUG", "-all"}};
  if (!ra.empty()) environment["RA"] = windowsPath(ra);
  if (comspec.empty()) return testing::runCommand({KESTREL_WINE, KESTREL_WINDOWS_PROGRAM}, directory, environment);
  return testing::runCommand(
      {KESTREL_WINE, "cmd", "/c", "set ComSpec=" + comspec + "&& " + windowsPath(KESTREL_WINDOWS_PROGRAM)}, directory,
      environment);
}

testing::ProgramResult runHere(const std::string& directory, const std::string& ra) {
  std::map<std::string, std::string> environment;
  if (!ra.empty()) environment["RA"] = ra;
  return testing::runProgram(directory, environment);
}

std::string board() {
  return areaRecord("New Uploads", "C:\\FILES\\UPLOAD\\", 10) + areaRecord("Sysop Only", "D:\\SYSOP", -1) +
         areaRecord("Every \x01\x1b\xb0\xff byte", "C:\\A PATH THAT IS LONGER THAN 22\\", 32767);
}

TEST(WindowsProgram, ConvertsLikeTheProgramForThisMachine) {
  TempDir windows, here;
  writeFile(windows.prefix() + "FILES.RA", board());
  writeFile(here.prefix() + "FILES.RA", board());

  const testing::ProgramResult result = runWindows(windows.path(), windows.prefix());
  const testing::ProgramResult expected = runHere(here.path(), here.prefix());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, expected.output);  // CR LF exactly once: standard output is written in binary
  EXPECT_EQ(readFile(windows.prefix() + "FLSEARCH.CTL"), readFile(here.prefix() + "FLSEARCH.CTL"));
  EXPECT_EQ(readFile(windows.prefix() + "FILES.RA"), board());
  EXPECT_FALSE(exists(windows.prefix() + "TEMP$$$$"));  // deleted through Wine's cmd.exe
}

TEST(WindowsProgram, WithoutRaUsesTheCurrentDirectory) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  EXPECT_EQ(runWindows(windows.path(), "").exitStatus, 0);
  EXPECT_TRUE(exists(windows.prefix() + "FLSEARCH.CTL"));
}

TEST(WindowsProgram, WithoutRaOrAreaFileAdvisesAndStops) {
  TempDir windows, here;
  const testing::ProgramResult result = runWindows(windows.path(), "");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, runHere(here.path(), "").output);
  EXPECT_TRUE(std::filesystem::is_empty(windows.path()));
}

TEST(WindowsProgram, MissingDirectoryEndsInTheFailureReport) {
  TempDir windows;
  const testing::ProgramResult result = runWindows(windows.path(), windows.prefix() + "missing/");
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = "\r\nPath not found in module KESTREL  at address 0007:0001\r\n";
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
  EXPECT_TRUE(exists(windows.prefix() + "TEMP$$$$"));
}

TEST(WindowsProgram, ControlFileThatIsADirectoryIsAnAccessError) {
  TempDir windows;
  std::filesystem::create_directory(windows.prefix() + "FLSEARCH.CTL");
  const testing::ProgramResult result = runWindows(windows.path(), windows.prefix());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("\r\nPath/File access error in module KESTREL  at address 0007:0001\r\n"),
            std::string::npos);
}

TEST(WindowsProgram, InterpreterThatCannotStartIsReported) {
  TempDir windows;
  writeFile(windows.prefix() + "FILES.RA", board());
  const testing::ProgramResult result = runWindows(windows.path(), windows.prefix(), "C:\\NO\\SUCH.EXE");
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
TEST(WindowsProgram, ArgumentsPrintAndTouchNothing) {
  const ArgumentCase cases[] = {{"/?", 0, "Usage: kestrel"}, {"--help", 0, "Usage: kestrel"},
                                {"--version", 0, "kestrel 1.00\n"}, {"--board", 2, ""}};
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.argument);
    TempDir dir;
    const testing::ProgramResult result = testing::runCommand(
        {KESTREL_WINE, KESTREL_WINDOWS_PROGRAM, c.argument}, dir.path(),
        {{"WINEPREFIX", KESTREL_WINE_PREFIX}, {"WINEDEBUG", "-all"}, {"RA", windowsPath(dir.prefix())}});
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.output.substr(0, std::string(c.outputStart).size()), c.outputStart);
    EXPECT_FALSE(exists(dir.prefix() + "FILES.RA"));
    EXPECT_FALSE(exists(dir.prefix() + "FLSEARCH.CTL"));
    EXPECT_FALSE(exists(dir.prefix() + "TEMP$$$$"));
  }
}

}  // namespace
}  // namespace kestrel
