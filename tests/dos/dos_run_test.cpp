// Whole runs of the DOS program in DOSBox, beside the same runs of the program for this machine: the
// same control file, the same standard output, byte for byte, and the same exit status; and the DOS
// program's own failures: a missing drive, a read-only drive.
#include <array>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "console/cell_display.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "dos/dosbox.h"
#include "platform/keyboard.h"
#include "scripted_calls.h"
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

// The interpreter is the program COMSPEC names, started with the tail " /C DEL TEMP$$$$"; the stand-in
// records it (and deletes nothing, so the scratch file stays).
TEST_F(DosProgram, InterpreterGetsTheDeleteCommandAsItsTail) {
  makeBoard(areas(1));
  std::filesystem::copy_file(std::filesystem::path(KESTREL_DOS_PROGRAM).parent_path() / "TAILREC.EXE",
                             drive_.prefix() + "TAILREC.EXE");
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\", "SET COMSPEC=C:\\TAILREC.EXE"});
  EXPECT_EQ(dos.exitStatus, 0);
  EXPECT_EQ(readFile(drive_.prefix() + "TAIL.TXT"), " /C DEL TEMP$$$$");
  EXPECT_TRUE(dos.scratchLeft);
}

// Without COMSPEC the interpreter is \COMMAND.COM on the current drive; where there is none, the run
// reports that it cannot start it.
TEST_F(DosProgram, WithoutComspecTheFallbackIsCommandComOfTheCurrentDrive) {
  makeBoard(areas(1));
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\", "SET COMSPEC="});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_NE(dos.output.find("Conversion complete...\r\n\r\nIllegal function call in module KESTREL  at address "
                            "000D:0001\r\n"),
            std::string::npos)
      << dos.output;
}

// The screen as the run must leave it: the same run here, painted by the cell display on an 80 x 25
// grid of cells, as the DOS program paints video memory.
class GridScreen final : public CellScreen {
 public:
  explicit GridScreen(int rows) : rows_(rows), bytes(static_cast<std::size_t>(rows * 160), '\0') {}
  CellWindow window() override { return {rows_, 80, 0, 0}; }
  void writeCells(CellArea area, std::span<const Cell> cells) override {
    std::size_t next = 0;
    for (int row = area.top; row <= area.bottom; ++row) {
      for (int column = area.left; column <= area.right; ++column) {
        bytes[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)] = static_cast<char>(cells[next].character);
        bytes[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)] = static_cast<char>(cells[next].attribute);
        ++next;
      }
    }
  }
  void placeCursor(int row, int column) override { cursor = (row - 1) << 8 | (column - 1); }
  void showCursor(bool) override {}
  void bell() override {}

 private:
  int rows_;

 public:
  std::string bytes;
  int cursor = 0;
};

class AnsweringKeyboard final : public Keyboard {
 public:
  explicit AnsweringKeyboard(bool waits) : waits_(waits) {}
  bool canAwaitKey() override { return waits_; }
  void awaitKey(const std::function<void()>&) override {}

 private:
  bool waits_;
};

struct Picture {
  std::string screen;  // character and attribute of each cell, 80 a row
  int cursor = 0;      // row << 8 | column, from 0
  int exitStatus = -1;
};

// The run in `directory` (its current directory) with RA set to `ra`, or unset when empty.
Picture expectedPicture(const std::string& directory, const std::string& ra, bool keyWait, int rows = 25) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  GridScreen grid(rows);
  Picture picture;
  {
    CellDisplay display(grid);
    std::array<char, 4096> text;
    TerminalConsole console(display, nullptr, text);
    testing::ScriptedCalls calls;
    if (!ra.empty()) calls.setEnvironment("RA", ra);
    AnsweringKeyboard keyboard(keyWait);
    picture.exitStatus = ConversionRun(console, calls, keyboard).run();
  }
  std::filesystem::current_path(previous);
  picture.screen = grid.bytes;
  picture.cursor = grid.cursor;
  return picture;
}

class DosPicture : public DosProgram {
 protected:
  // SCREEN.EXE starts KESTREL.EXE on the console (`words` first: "key" to press a key for the key
  // wait, "rows50" for a screen of 50 rows) and writes what the screen holds.
  Picture runOnScreen(const std::vector<std::string>& setup, const std::string& words = "",
                      const std::string& machine = "svga_s3") {
    std::filesystem::copy_file(KESTREL_DOS_PROGRAM, drive_.prefix() + "KESTREL.EXE");
    std::filesystem::copy_file(std::filesystem::path(KESTREL_DOS_PROGRAM).parent_path() / "SCREEN.EXE",
                               drive_.prefix() + "SCREEN.EXE");
    std::vector<std::string> batch = setup;
    batch.push_back("SCREEN.EXE " + words);
    EXPECT_TRUE(testing::runDosBox(drives_, batch, machine)) << "DOSBox did not end by itself";
    Picture picture;
    if (!exists(drive_.prefix() + "SCREEN.BIN")) {
      ADD_FAILURE() << "no screen was written";
      return picture;
    }
    picture.screen = readFile(drive_.prefix() + "SCREEN.BIN");
    const std::string cursor = readFile(drive_.prefix() + "CURSOR.TXT");  // shape before, shape after, position
    EXPECT_EQ(cursor.substr(0, 4), cursor.substr(5, 4)) << "the cursor's shape was not given back: " << cursor;
    picture.cursor = std::stoi(cursor.substr(10, 4), nullptr, 16);
    picture.exitStatus = std::stoi(readFile(drive_.prefix() + "STATUS.TXT"), nullptr, 16);
    return picture;
  }
};

// Row by row, so that a difference names its row.
void expectSamePicture(const Picture& dos, const Picture& expected) {
  ASSERT_EQ(dos.screen.size(), expected.screen.size());
  for (int row = 0; row < static_cast<int>(expected.screen.size() / 160); ++row) {
    std::string shown, wanted;
    for (int column = 0; column < 80; ++column) {
      shown += dos.screen.substr(static_cast<std::size_t>((row * 80 + column) * 2), 2);
      wanted += expected.screen.substr(static_cast<std::size_t>((row * 80 + column) * 2), 2);
    }
    EXPECT_EQ(shown, wanted) << "row " << row + 1;
  }
  EXPECT_EQ(dos.cursor, expected.cursor);
  EXPECT_EQ(dos.exitStatus, expected.exitStatus);
}

TEST_F(DosPicture, ConversionPaintsTheExactPicture) {
  std::string board = areas(3) + areaRecord("Every \x01\x07\x09\x1b\xb0\xdb\xff byte", "C:\\\x0c\x1c\\", -1);
  makeBoard(board);
  const Picture dos = runOnScreen({"SET RA=C:\\BOARD\\"});
  TempDir here;
  std::filesystem::create_directory(here.prefix() + "BOARD");
  writeFile(here.prefix() + "BOARD/FILES.RA", board);
  expectSamePicture(dos, expectedPicture(here.path(), here.prefix() + "BOARD/", false));
}

// On a screen of 50 rows the picture stands at the top left, and the clear blanks the rest.
TEST_F(DosPicture, FiftyRowScreenShowsThePictureAtItsTopLeft) {
  makeBoard(areas(3));
  const Picture dos = runOnScreen({"SET RA=C:\\BOARD\\"}, "rows50");
  TempDir here;
  std::filesystem::create_directory(here.prefix() + "BOARD");
  writeFile(here.prefix() + "BOARD/FILES.RA", areas(3));
  expectSamePicture(dos, expectedPicture(here.path(), here.prefix() + "BOARD/", false, 50));
}

// A monochrome adapter (text mode 7) has its video memory at B000:0000.
TEST_F(DosPicture, MonochromeAdapterGetsThePictureToo) {
  makeBoard(areas(3));
  const Picture dos = runOnScreen({"SET RA=C:\\BOARD\\"}, "", "hercules");
  TempDir here;
  std::filesystem::create_directory(here.prefix() + "BOARD");
  writeFile(here.prefix() + "BOARD/FILES.RA", areas(3));
  expectSamePicture(dos, expectedPicture(here.path(), here.prefix() + "BOARD/", false));
}

TEST_F(DosPicture, AdviceScreen) {
  const Picture dos = runOnScreen({"SET RA="});
  TempDir here;
  expectSamePicture(dos, expectedPicture(here.path(), "", false));
}

// Ctrl-C (INT 23h, which SCREEN.EXE issues as DOS would) in the key wait gives the cursor back at once,
// in the shape it had; and a critical error (INT 24h, issued just before) is answered "Fail", so that
// the failing call comes back to the run as an error rather than DOS's question over the picture.
TEST_F(DosPicture, ControlCGivesTheCursorBackAndCriticalErrorsFail) {
  const Picture dos = runOnScreen({"SET RA=C:\\MISSING\\"}, "key break");
  ASSERT_TRUE(exists(drive_.prefix() + "BREAK.TXT"));
  const std::string cursor = readFile(drive_.prefix() + "CURSOR.TXT");
  const std::string noted = readFile(drive_.prefix() + "BREAK.TXT");  // the shape, and the critical error's answer
  EXPECT_EQ(noted.substr(0, 4), cursor.substr(0, 4)) << "hidden still after Ctrl-C";
  EXPECT_EQ(noted.substr(5, 4), "0003") << "a critical error was not answered Fail";
  EXPECT_EQ(dos.exitStatus, 1);
}

// The failure report waits for a key, which SCREEN.EXE presses a second later.
TEST_F(DosPicture, FailureReportWaitsForTheKey) {
  const Picture dos = runOnScreen({"SET RA=C:\\MISSING\\"}, "key");
  TempDir here;
  expectSamePicture(dos, expectedPicture(here.path(), here.prefix() + "MISSING/", true));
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
