// Whole runs of the Raspberry Pi programs (arm64 and armhf) under qemu-user, beside the same runs of
// the program for this machine: the same control file, the same standard output, byte for byte, and
// the same exit status.
#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using Program = testing::EmulatedProgram;

// Each test runs once per emulated program and takes its expected result from a run of the native
// one, so a difference points to the architecture and not to the conversion rules.
class ArmProgram : public ::testing::TestWithParam<Program> {
 protected:
  testing::ProgramResult runArm(const std::string& directory, const std::map<std::string, std::string>& environment,
                                const std::vector<std::string>& arguments = {}) {
    // The emulator comes first and takes the program as its argument; whatever follows is passed
    // on to the program.
    std::vector<std::string> command = {GetParam().emulator, GetParam().program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing::runCommand(command, directory, environment);
  }
  testing::ProgramResult runHere(const std::string& directory, const std::map<std::string, std::string>& environment,
                                 const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {KESTREL_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing::runCommand(command, directory, environment);
  }
};

// Records chosen to strain both builds: a negative security, control and high bytes in a name, a
// path wider than its 22-character column, and both ends of the 16-bit range. The loop starts at 4
// because three are written by hand, and it brings the total to 210.
std::string board() {
  std::string areas = areaRecord("New Uploads", "C:\\FILES\\UPLOAD\\", 10) + areaRecord("Sysop Only", "D:\\SYSOP", -1) +
                      areaRecord("Every \x01\x1b\xb0\xff byte", "C:\\A PATH THAT IS LONGER THAN 22\\", 32767);
  for (int area = 4; area <= 210; ++area) areas += areaRecord("Area " + std::to_string(area), "E:\\", -32768);
  return areas;
}

// Each run has a directory of its own, so neither can read or overwrite the other's files. The
// outputs can still be equal because the program does not print the directory it works in.
TEST_P(ArmProgram, ConvertsLikeTheProgramForThisMachine) {
  TempDir arm, here;
  writeFile(arm.prefix() + "FILES.RA", board());
  writeFile(here.prefix() + "FILES.RA", board());
  const testing::ProgramResult result = runArm(arm.path(), {{"RA", arm.prefix()}});
  const testing::ProgramResult expected = runHere(here.path(), {{"RA", here.prefix()}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, expected.output);
  EXPECT_EQ(readFile(arm.prefix() + "FLSEARCH.CTL"), readFile(here.prefix() + "FLSEARCH.CTL"));
  EXPECT_FALSE(exists(arm.prefix() + "TEMP$$$$"));
}

TEST_P(ArmProgram, MissingDirectoryEndsInTheSameReport) {
  TempDir arm, here;
  const testing::ProgramResult result = runArm(arm.path(), {{"RA", arm.prefix() + "missing/"}});
  const testing::ProgramResult expected = runHere(here.path(), {{"RA", here.prefix() + "missing/"}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, expected.output);
  // Checked against fixed text as well, since two programs that were wrong in the same way would
  // pass the comparison above.
  EXPECT_NE(result.output.find("Path not found in module KESTREL  at address 0007:0001\r\n"), std::string::npos);
}

// No RA and an empty directory: status 2 is fixed here, while the advice is compared with the
// native run.
TEST_P(ArmProgram, WithoutABoardAdvisesAndStops) {
  TempDir arm, here;
  const testing::ProgramResult result = runArm(arm.path(), {});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, runHere(here.path(), {}).output);
}

// No text or status is spelled out: the native run supplies both, so a change to an option needs
// no change here. The trace names the argument when a comparison fails.
TEST_P(ArmProgram, ArgumentsAsOnThisMachine) {
  TempDir arm, here;
  for (const std::string argument : {"--version", "--help", "--board"}) {
    SCOPED_TRACE(argument);
    const testing::ProgramResult result = runArm(arm.path(), {}, {argument});
    const testing::ProgramResult expected = runHere(here.path(), {}, {argument});
    EXPECT_EQ(result.exitStatus, expected.exitStatus);
    EXPECT_EQ(result.output, expected.output);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ArmProgram,
                         ::testing::Values(Program{"Arm64", KESTREL_QEMU_ARM64, KESTREL_ARM64_PROGRAM},
                                           Program{"Armhf", KESTREL_QEMU_ARMHF, KESTREL_ARMHF_PROGRAM}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrel
