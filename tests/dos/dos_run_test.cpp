// Whole runs of the DOS program in DOSBox, beside the same runs of the program for this machine: the
// same control file, the same standard output, byte for byte, and the same exit status; and the DOS
// program's own failures: a missing drive, a read-only drive.
#include <filesystem>

#include <gtest/gtest.h>

#include "dos/dosbox.h"
#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct DosResult {
  int exitStatus = -1;
  std::string output;
  std::string control;  // FLSEARCH.CTL in the board's folder, when there is one
  bool scratchLeft = false;
};

// Runs KESTREL.EXE in DOSBox with drive C: a fresh folder holding the program and `board` as
// C:\BOARD\FILES.RA (none when empty and `withBoard` is false); `setup` are batch lines before it.
class DosProgram : public ::testing::Test {
 protected:
  DosResult runDos(const std::vector<std::string>& setup, const std::string& arguments = "") {
    std::filesystem::copy_file(KESTREL_DOS_PROGRAM, drive_.prefix() + "KESTREL.EXE");
    std::vector<std::string> batch = setup;
    for (const std::string& line : testing::withStatus("KESTREL.EXE" + arguments + " > OUT.TXT", "STATUS.TXT")) {
      batch.push_back(line);
    }
    EXPECT_TRUE(testing::runDosBox(drives_, batch)) << "DOSBox did not end by itself";
    DosResult result;
    if (exists(drive_.prefix() + "STATUS.TXT")) result.exitStatus = std::stoi(readFile(drive_.prefix() + "STATUS.TXT"));
    if (exists(drive_.prefix() + "OUT.TXT")) result.output = readFile(drive_.prefix() + "OUT.TXT");
    if (exists(board() + "FLSEARCH.CTL")) result.control = readFile(board() + "FLSEARCH.CTL");
    result.scratchLeft = exists(drive_.prefix() + "TEMP$$$$");
    return result;
  }
  // The same run of the program for this machine.
  DosResult runHere(const std::string& areas, bool withBoard, const std::string& raSuffix = "") {
    TempDir here;
    std::filesystem::create_directory(here.prefix() + "BOARD");
    if (withBoard) writeFile(here.prefix() + "BOARD/FILES.RA", areas);
    const testing::ProgramResult run =
        testing::runProgram(here.path(), {{"RA", here.prefix() + "BOARD/" + raSuffix}});
    DosResult result{run.exitStatus, run.output, "", exists(here.prefix() + "TEMP$$$$")};
    if (exists(here.prefix() + "BOARD/FLSEARCH.CTL")) result.control = readFile(here.prefix() + "BOARD/FLSEARCH.CTL");
    return result;
  }
  void makeBoard(const std::string& areas, bool withBoard = true) {
    std::filesystem::create_directory(board());
    if (withBoard) writeFile(board() + "FILES.RA", areas);
  }
  std::string board() const { return drive_.prefix() + "BOARD/"; }

  TempDir drive_;
  std::vector<testing::DosDrive> drives_{{'C', drive_.path()}};
};

void expectSame(const DosResult& dos, const DosResult& here) {
  EXPECT_EQ(dos.exitStatus, here.exitStatus);
  EXPECT_EQ(dos.output, here.output);
  EXPECT_EQ(dos.control, here.control);
  EXPECT_EQ(dos.scratchLeft, here.scratchLeft);
}

std::string areas(int count) {
  std::string all;
  for (int area = 1; area <= count; ++area) {
    all += areaRecord("Area " + std::to_string(area), "C:\\FILES\\" + std::to_string(area) + "\\",
                      static_cast<std::int16_t>(area * 131 - 16000));
  }
  return all;
}

// Names and directories that hold, between them, every byte value.
std::string everyByte() {
  std::string all;
  for (int area = 0; area < 9; ++area) {
    std::string name, path;
    for (int i = 0; i < 30; ++i) name += static_cast<char>((area * 30 + i) % 256);
    for (int i = 0; i < 40; ++i) path += static_cast<char>((area * 40 + i + 7) % 256);
    if (name[0] == '\0') name[0] = 'N';
    all += areaRecord(name, path, static_cast<std::int16_t>(area));
  }
  return all;
}

struct BoardCase {
  const char* name;
  std::string areas;
};

std::ostream& operator<<(std::ostream& out, const BoardCase& c) { return out << c.name; }

class DosBoard : public DosProgram, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(DosBoard, ConvertsLikeTheProgramForThisMachine) {
  makeBoard(GetParam().areas);
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\"});
  EXPECT_EQ(dos.exitStatus, 0);
  expectSame(dos, runHere(GetParam().areas, true));
}

INSTANTIATE_TEST_SUITE_P(Boards, DosBoard,
                         ::testing::Values(BoardCase{"NoArea", ""}, BoardCase{"ThreeAreas", areas(3)},
                                           BoardCase{"TwoHundredAreas", areas(200)},
                                           BoardCase{"TwoHundredFiftyRecords", areas(250)},
                                           BoardCase{"EveryByteValue", everyByte()}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DosProgram, MissingAreaFileUnderRaIsCreatedEmpty) {
  makeBoard("", false);
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\"});
  EXPECT_EQ(dos.exitStatus, 0);
  EXPECT_TRUE(exists(board() + "FILES.RA"));
  expectSame(dos, runHere("", false));
}

TEST_F(DosProgram, WithoutRaOrAreaFileAdvisesAndStops) {
  const DosResult dos = runDos({"SET RA="});
  EXPECT_EQ(dos.exitStatus, 2);
  TempDir here;
  const testing::ProgramResult expected = testing::runProgram(here.path(), {});
  EXPECT_EQ(dos.output, expected.output);
  EXPECT_FALSE(exists(drive_.prefix() + "FLSEARCH.CTL"));
  EXPECT_FALSE(dos.scratchLeft);
}

TEST_F(DosProgram, MissingDirectoryEndsInTheSameReport) {
  makeBoard("", false);
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\MISSING\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  expectSame(dos, runHere("", false, "MISSING/"));
  EXPECT_NE(dos.output.find("Path not found in module KESTREL  at address 0007:0001\r\n"), std::string::npos);
}

TEST_F(DosProgram, MissingDriveIsDeviceUnavailable) {
  const DosResult dos = runDos({"SET RA=Q:\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_NE(dos.output.find("\r\nDevice unavailable in module KESTREL  at address 0007:0001\r\n"), std::string::npos)
      << dos.output;
  EXPECT_TRUE(dos.scratchLeft);
}

// A board on a read-only drive (a CD-ROM): the control file cannot be made on the write-protected
// medium.
TEST_F(DosProgram, ReadOnlyDriveRefusesTheControlFile) {
  TempDir cdrom;
  writeFile(cdrom.prefix() + "FILES.RA", areas(2));
  drives_.push_back({'D', cdrom.path(), true});
  const DosResult dos = runDos({"SET RA=D:\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_NE(dos.output.find("\r\nPermission denied in module KESTREL  at address 0007:0001\r\n"), std::string::npos)
      << dos.output;
  EXPECT_FALSE(exists(cdrom.prefix() + "FLSEARCH.CTL"));
}

struct ArgumentCase {
  const char* name;
  const char* arguments;
  int exitStatus;
  const char* outputStart;
};

std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) { return out << c.name; }

class DosArguments : public DosProgram, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(DosArguments, PrintAndTouchNothing) {
  const DosResult dos = runDos({"SET RA=C:\\"}, GetParam().arguments);
  EXPECT_EQ(dos.exitStatus, GetParam().exitStatus);
  EXPECT_EQ(dos.output.substr(0, std::string(GetParam().outputStart).size()), GetParam().outputStart);
  EXPECT_FALSE(exists(drive_.prefix() + "FILES.RA"));
  EXPECT_FALSE(exists(drive_.prefix() + "FLSEARCH.CTL"));
  EXPECT_FALSE(dos.scratchLeft);
}

INSTANTIATE_TEST_SUITE_P(
    CommandTail, DosArguments,
    ::testing::Values(ArgumentCase{"DosHelp", " /?", 0, "Usage: kestrel [--help | -h | /? | --version]\r\n"},
                      ArgumentCase{"Help", " --help", 0, "Usage: kestrel"},
                      ArgumentCase{"ShortHelp", " -h", 0, "Usage: kestrel"},
                      ArgumentCase{"Version", " --version", 0, "kestrel " KESTREL_VERSION "\r\n"},
                      ArgumentCase{"Unknown", " --board", 2, ""},
                      ArgumentCase{"HelpAndMore", " --help extra", 2, ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrel
