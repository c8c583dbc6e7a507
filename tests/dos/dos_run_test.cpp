// Whole runs of the DOS program in DOSBox (and DOSBox-X), beside the same runs of the program for this
// machine: the same control file, the same standard output, byte for byte, and the same exit status;
// the exact picture; and the DOS program's own failures and edges: a missing drive, a read-only drive,
// a FAT image, closed standard handles, large environments, names DOS cannot hold, Ctrl-C, and a
// processor older than the 386.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/command_line.h"
#include "console/cell_display.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "dos/dosbox.h"
#include "platform/clock.h"
#include "platform/help_words.h"
#include "platform/line_end.h"
#include "ports/keyboard.h"
#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::DosMachine;
using testing::exists;
using testing::lastLine;
using testing::onDosBoxX;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct DosResult {
  int exitStatus = -1;
  std::string output;
  std::string control;  // FLSEARCH.CTL in the board's folder, when there is one
  bool scratchLeft = false;
};

std::string dosProgram(const char* name) {
  return (std::filesystem::path(KESTREL_DOS_PROGRAM).parent_path() / name).string();
}

// A run of KESTREL.EXE in the emulator, started by RUNNER.EXE (which reports its status and the screen)
// with drive C: a fresh folder holding both, and the board in C:\BOARD\ (see makeBoard).
class DosProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(KESTREL_DOS_PROGRAM, drive_.prefix() + "KESTREL.EXE");
    std::filesystem::copy_file(dosProgram("RUNNER.EXE"), drive_.prefix() + "RUNNER.EXE");
  }

  // `setup` are batch lines before the run, `words` the runner's own (see runner.cpp), `arguments`
  // KESTREL.EXE's; its standard output goes to OUT.TXT.
  DosResult runDos(const std::vector<std::string>& setup, const std::string& arguments = "",
                   const std::string& words = "", const DosMachine& machine = {}) {
    std::vector<std::string> batch = setup;
    batch.push_back("RUNNER.EXE " + words + arguments + " > OUT.TXT");
    EXPECT_TRUE(testing::runDosBox(drives_, batch, machine)) << "the emulator did not end by itself";
    DosResult result;
    if (exists(drive_.prefix() + "STATUS.TXT")) {
      result.exitStatus = std::stoi(readFile(drive_.prefix() + "STATUS.TXT"), nullptr, 16);
    }
    if (exists(drive_.prefix() + "OUT.TXT")) result.output = readFile(drive_.prefix() + "OUT.TXT");
    if (exists(board() + "FLSEARCH.CTL")) result.control = readFile(board() + "FLSEARCH.CTL");
    result.scratchLeft = exists(drive_.prefix() + "TEMP$$$$");
    return result;
  }
  // The run with the environment `variables` (NAME=value each) in place of the shell's own.
  DosResult runWithEnvironment(const std::vector<std::string>& variables, const std::string& words = "") {
    std::string lines;
    for (const std::string& variable : variables) lines += variable + "\r\n";
    writeFile(drive_.prefix() + "ENV.TXT", lines);
    return runDos({}, "", "env " + words);
  }
  // The same run of the program for this machine.
  DosResult runHere(const std::string& areas, bool withBoard, const std::string& raSuffix = "") {
    TempDir here;
    std::filesystem::create_directory(here.prefix() + "BOARD");
    if (withBoard) writeFile(here.prefix() + "BOARD/FILES.RA", areas);
    const testing::ProgramResult run = testing::runProgram(here.path(), {{"RA", here.prefix() + "BOARD/" + raSuffix}});
    DosResult result{run.exitStatus, run.output, "", exists(here.prefix() + "TEMP$$$$")};
    if (exists(here.prefix() + "BOARD/FLSEARCH.CTL")) result.control = readFile(here.prefix() + "BOARD/FLSEARCH.CTL");
    return result;
  }
  void makeBoard(const std::string& areas, bool withBoard = true) {
    std::filesystem::create_directory(board());
    if (withBoard) writeFile(board() + "FILES.RA", areas);
  }
  std::string board() const { return drive_.prefix() + "BOARD/"; }
  // The emulator's own interpreter, which deletes the scratch file.
  static std::string comspec() { return "COMSPEC=Z:\\COMMAND.COM"; }

  TempDir drive_;
  std::vector<testing::DosDrive> drives_{{'C', drive_.path(), false, ""}};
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
  EXPECT_EQ(lastLine(dos.output), "Device unavailable in module KESTREL  at address 0007:0001\r\n") << dos.output;
  EXPECT_TRUE(dos.scratchLeft);
}

// A run that fails before FILES.RA is read leaves the last good control file as it was: the file is
// opened as it stands, never created over (which would empty it). Here FILES.RA is a directory.
TEST_F(DosProgram, EarlyFailureKeepsTheOldControlFile) {
  makeBoard("", false);
  std::filesystem::create_directory(board() + "FILES.RA");
  const std::string old = ";\r\n; the last good one\r\nC:\\FILES  1  Files\r\n";
  writeFile(board() + "FLSEARCH.CTL", old);
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_NE(dos.output.find(" in module KESTREL  at address 0008:0001\r\n"), std::string::npos) << dos.output;
  EXPECT_EQ(dos.control, old);
}

// A board on a read-only drive (a CD-ROM): the control file cannot be made on the write-protected
// medium.
TEST_F(DosProgram, ReadOnlyDriveRefusesTheControlFile) {
  TempDir cdrom;
  writeFile(cdrom.prefix() + "FILES.RA", areas(2));
  drives_.push_back({'D', cdrom.path(), true, ""});
  const DosResult dos = runDos({"SET RA=D:\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_EQ(lastLine(dos.output), "Permission denied in module KESTREL  at address 0007:0001\r\n") << dos.output;
  EXPECT_FALSE(exists(cdrom.prefix() + "FLSEARCH.CTL"));
}

// The interpreter is the program COMSPEC names, started with the tail " /C DEL TEMP$$$$"; the stand-in
// records it (and deletes nothing, so the scratch file stays).
TEST_F(DosProgram, InterpreterGetsTheDeleteCommandAsItsTail) {
  makeBoard(areas(1));
  std::filesystem::copy_file(dosProgram("TAILREC.EXE"), drive_.prefix() + "TAILREC.EXE");
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\", "SET COMSPEC=C:\\TAILREC.EXE"});
  EXPECT_EQ(dos.exitStatus, 0);
  EXPECT_EQ(readFile(drive_.prefix() + "TAIL.TXT"), " /C DEL TEMP$$$$");
  EXPECT_TRUE(dos.scratchLeft);
}

// Without COMSPEC the interpreter is \COMMAND.COM on the current drive; where there is none, the run
// reports that it cannot start it. (DOSBox-X runs a shell of its own for a missing \COMMAND.COM.)
TEST_F(DosProgram, WithoutComspecTheFallbackIsCommandComOfTheCurrentDrive) {
  if (onDosBoxX()) GTEST_SKIP() << "DOSBox-X starts its own shell for any \\COMMAND.COM";
  makeBoard(areas(1));
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\", "SET COMSPEC="});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_NE(dos.output.find("Conversion complete...\r\n\r\nIllegal function call in module KESTREL  at address "
                            "000D:0001\r\n"),
            std::string::npos)
      << dos.output;
}

// On a FAT image (mkfs.fat, mtools) a write of nothing does not cut a file there; a control file longer
// than the new one must not keep its old tail after "; End of Conversion".
TEST_F(DosProgram, ControlFileOnAFatImageLosesItsOldTail) {
  TempDir image;
  const std::string floppy = image.prefix() + "board.img";
  writeFile(image.prefix() + "FILES.RA", areas(3));
  writeFile(image.prefix() + "FLSEARCH.CTL", std::string(6000, 'x') + "\r\n");
  ASSERT_EQ(std::system(("PATH=$PATH:/usr/sbin:/sbin mkfs.fat -C " + floppy + " 1440 >/dev/null && mcopy -i " + floppy +
                         " " + image.prefix() + "FILES.RA " + image.prefix() + "FLSEARCH.CTL ::/")
                            .c_str()),
            0);
  drives_.push_back({'A', "", false, floppy});
  const DosResult dos = runDos({"SET RA=A:\\"});
  EXPECT_EQ(dos.exitStatus, 0);
  ASSERT_EQ(std::system(("mcopy -o -i " + floppy + " ::/FLSEARCH.CTL " + image.prefix() + "after.ctl").c_str()), 0);
  EXPECT_EQ(readFile(image.prefix() + "after.ctl"), runHere(areas(3), true).control);
}

// A parent that closed standard input or output before starting KESTREL.EXE: DOS would give those
// handle numbers to the run's files. They are opened on NUL first, so no text lands in a file.
struct ClosedCase {
  const char* name;
  const char* handles;
};

std::ostream& operator<<(std::ostream& out, const ClosedCase& c) { return out << c.name; }

class DosClosedHandles : public DosProgram, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(DosClosedHandles, ControlFileComesOutExact) {
  makeBoard(areas(200));  // enough text to fill the text buffer, which then goes out mid-run
  // The interpreter is the tail recorder, which deletes nothing: the scratch file stays to be looked at.
  std::filesystem::copy_file(dosProgram("TAILREC.EXE"), drive_.prefix() + "TAILREC.EXE");
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\", "SET COMSPEC=C:\\TAILREC.EXE"}, "",
                               "close=" + std::string(GetParam().handles) + " ");
  EXPECT_EQ(dos.exitStatus, 0);
  EXPECT_EQ(dos.control, runHere(areas(200), true).control);
  ASSERT_TRUE(dos.scratchLeft);
  EXPECT_EQ(readFile(drive_.prefix() + "TEMP$$$$"), "");  // no text landed in it
}

INSTANTIATE_TEST_SUITE_P(Handles, DosClosedHandles,
                         ::testing::Values(ClosedCase{"Input", "0"}, ClosedCase{"Output", "1"},
                                           ClosedCase{"InputAndOutput", "01"}, ClosedCase{"Error", "2"},
                                           ClosedCase{"AllThree", "012"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Any environment DOS allows: a long PATH, a block all but full, a variable of nearly all of it.
struct EnvironmentCase {
  const char* name;
  std::string before;  // variables before RA's
};

std::ostream& operator<<(std::ostream& out, const EnvironmentCase& c) { return out << c.name; }

class DosEnvironment : public DosProgram, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(DosEnvironment, ConvertsWhateverTheEnvironmentHolds) {
  makeBoard(areas(3));
  // The interpreter is the tail recorder: DOSBox-X's own shell crashes the emulator when it inherits a
  // variable of more than a few kilobytes.
  std::filesystem::copy_file(dosProgram("TAILREC.EXE"), drive_.prefix() + "TAILREC.EXE");
  std::vector<std::string> variables = {GetParam().before, "COMSPEC=C:\\TAILREC.EXE", "RA=C:\\BOARD\\"};
  const DosResult dos = runWithEnvironment(variables);
  EXPECT_EQ(dos.exitStatus, 0) << dos.output;
  const DosResult here = runHere(areas(3), true);
  EXPECT_EQ(dos.output, here.output);
  EXPECT_EQ(dos.control, here.control);
  EXPECT_EQ(readFile(drive_.prefix() + "TAIL.TXT"), " /C DEL TEMP$$$$");
}

std::string manyVariables() {
  std::string lines;
  for (int variable = 0; variable < 300; ++variable) {
    lines += (variable > 0 ? "\r\n" : "") + std::string("V") + std::to_string(variable) + "=" + std::string(100, 'v');
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(Environments, DosEnvironment,
                         ::testing::Values(EnvironmentCase{"PathOf1000Bytes", "PATH=" + std::string(1000, 'P')},
                                           EnvironmentCase{"PathOf4000Bytes", "PATH=" + std::string(4000, 'P')},
                                           EnvironmentCase{"OneVariableOfNearly32KiB",
                                                           "BIG=" + std::string(32000, 'B')},
                                           EnvironmentCase{"ABlockNearlyFull", manyVariables()}),
                         [](const auto& param) { return std::string(param.param.name); });

// An RA longer than DOS takes is a name DOS cannot hold, not a lack of memory.
TEST_F(DosProgram, RaOf127BytesIsABadFileName) {
  makeBoard(areas(3));
  const std::string ra = "RA=C:\\" + std::string(123, 'R') + "\\";
  ASSERT_EQ(ra.size() - 3, 127u);
  const DosResult dos = runWithEnvironment({comspec(), ra});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_EQ(lastLine(dos.output), "Bad file name in module KESTREL  at address 0007:0001\r\n") << dos.output;
}

// Names DOS cannot hold are "Bad file name" at the open, and nothing is made: no A?FILES.RA, no
// control file cut to 8.3 from a prefix that merged with its name (RA=C:\BOARD).
class DosBadName : public DosProgram, public ::testing::WithParamInterface<std::string> {};

TEST_P(DosBadName, FailsTheOpenAndMakesNothing) {
  makeBoard(areas(3));
  const DosResult dos = runWithEnvironment({comspec(), "RA=" + GetParam()});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_EQ(lastLine(dos.output), "Bad file name in module KESTREL  at address 0007:0001\r\n") << dos.output;
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(drive_.path())) {
    made.push_back(entry.path().filename().string());
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made,
            (std::vector<std::string>{"BOARD", "CURSOR.TXT", "ENV.TXT", "FILES.RA", "KESTREL.EXE", "MODE.TXT",
                                      "OUT.TXT", "RUN.BAT", "RUNNER.EXE", "SCREEN.BIN", "STATUS.TXT", "TEMP$$$$"}));
}

INSTANTIATE_TEST_SUITE_P(Names, DosBadName,
                         ::testing::Values("C:\\BOARD\\A?", "C:\\BOARD\\*", "C:\\BOARD\\+", "C:\\BOARD\\,",
                                           "C:\\BOARD\\;", "C:\\BOARD\\=", "C:\\BOARD\\[", "C:\\BOARD\\]",
                                           "C:\\BOARD\\\"", "C:\\BOARD", "C:\\" + std::string(66, 'D') + "\\"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return "Case" + std::to_string(param.index);
                         });

// A long directory name, which DOS cuts to 8.3 itself, works as it always has.
TEST_F(DosProgram, LongDirectoryNameIsCutByDos) {
  std::filesystem::create_directory(drive_.prefix() + "REMOTEAC");
  writeFile(drive_.prefix() + "REMOTEAC/FILES.RA", areas(3));
  const DosResult dos = runDos({"SET RA=C:\\REMOTEACCESS\\"});
  EXPECT_EQ(dos.exitStatus, 0) << dos.output;
  EXPECT_EQ(readFile(drive_.prefix() + "REMOTEAC/FLSEARCH.CTL"), runHere(areas(3), true).control);
}

// A directory that is there is never "Path not found", whatever DOS answers a create or an open in it:
// a full root directory is "Too many files".
TEST_F(DosProgram, FullRootDirectoryIsTooManyFiles) {
  TempDir image;
  const std::string floppy = image.prefix() + "full.img";
  writeFile(image.prefix() + "FILES.RA", areas(3));
  std::string files = image.prefix() + "FILES.RA";
  for (int file = 1; file < 16; ++file) {  // a root directory of 16 entries, all used
    writeFile(image.prefix() + "F" + std::to_string(file), "");
    files += " " + image.prefix() + "F" + std::to_string(file);
  }
  ASSERT_EQ(std::system(("PATH=$PATH:/usr/sbin:/sbin mkfs.fat -C -r 16 " + floppy + " 1440 >/dev/null && mcopy -i " +
                         floppy + " " + files + " ::/")
                            .c_str()),
            0);
  drives_.push_back({'A', "", false, floppy});
  const DosResult dos = runDos({"SET RA=A:\\"});
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_EQ(lastLine(dos.output), "Too many files in module KESTREL  at address 0007:0001\r\n") << dos.output;
}

// Runs `command` in a shell with the FAT tools on the path; its output, and whether it ended 0.
std::pair<std::string, bool> fatTool(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(("PATH=$PATH:/usr/sbin:/sbin " + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {"", false};
  char chunk[512];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
  return {out, ::pclose(pipe) == 0};
}

// A FAT disk image for the emulator: a 1.44 MB FAT12 floppy in A:, or a 16 MB hard disk in D: whose one
// partition (from sector 63, as DOS lays it out) holds FAT16 with clusters of 2 KiB; always with the
// same volume serial number, so that two runs of a test make the same disk.
class FatDisk {
 public:
  FatDisk(const TempDir& work, bool hardDisk) : image_(work.prefix() + "disk.img"), hardDisk_(hardDisk) {
    if (!hardDisk) {
      made_ = fatTool("mkfs.fat -C -F 12 -i 4B455354 " + image_ + " 1440").second;
      return;
    }
    // The master boot record: one FAT16 partition over every sector after the first track.
    constexpr std::uint32_t kHeads = 16, kSectors = 63, kCylinders = 32, kTotal = kHeads * kSectors * kCylinders;
    std::string disk(std::size_t{kTotal} * 512, '\0');
    const auto chs = [&](std::uint32_t lba) {
      const std::uint32_t cylinder = lba / (kHeads * kSectors);
      return std::string{static_cast<char>(lba / kSectors % kHeads),
                         static_cast<char>((cylinder >> 2 & 0xC0) | (lba % kSectors + 1)),
                         static_cast<char>(cylinder & 0xFF)};
    };
    const auto word32 = [](std::uint32_t value) {
      return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
    };
    const std::string entry =
        std::string(1, '\0') + chs(kSectors) + '\x06' + chs(kTotal - 1) + word32(kSectors) + word32(kTotal - kSectors);
    disk.replace(0x1BE, entry.size(), entry);
    disk.replace(510, 2, "\x55\xAA");
    writeFile(image_, disk);
    made_ = fatTool("mkfs.fat --offset 63 -h 63 -F 16 -s 4 -i 4B455354 " + image_ + " " +
                    std::to_string((kTotal - kSectors) / 2))
                .second;
  }

  bool made() const { return made_; }
  testing::DosDrive drive() const { return {hardDisk_ ? 'D' : 'A', "", false, image_}; }
  std::string letter() const { return hardDisk_ ? "D" : "A"; }
  // The image as mtools names it, with the partition's offset.
  std::string mtools() const { return hardDisk_ ? image_ + "@@32256" : image_; }
  bool copyIn(const std::string& files, const std::string& to) const {
    return fatTool("mcopy -i " + mtools() + " " + files + " " + to).second;
  }
  bool copyOut(const std::string& from, const std::string& to) const {
    return fatTool("mcopy -i " + mtools() + " " + from + " " + to).second;
  }
  bool makeFolder(const std::string& name) const { return fatTool("mmd -i " + mtools() + " ::/" + name).second; }
  // The bytes of one cluster, as mkfs.fat was told.
  long clusterBytes() const { return hardDisk_ ? 2048 : 512; }
  // A file's attributes as mattrib shows them (A, S, H and R, in that order), or changes them (+h -a).
  std::string attributes(const std::string& name) const {
    std::string flags;
    for (const char c : fatTool("mattrib -i " + mtools() + " " + name).first.substr(0, 10)) {
      if (c != ' ') flags += c;
    }
    return flags;
  }
  bool setAttributes(const std::string& changes, const std::string& name) const {
    return fatTool("mattrib -i " + mtools() + " " + changes + " " + name).second;
  }
  // The bytes free, as mtools counts them.
  long freeBytes() const {
    const std::string listing = fatTool("mdir -i " + mtools() + " ::/").first;
    const std::size_t end = listing.rfind(" bytes free");
    if (end == std::string::npos) return -1;
    std::string digits;
    for (std::size_t at = listing.rfind('\n', end) + 1; at < end; ++at) {
      if (listing[at] >= '0' && listing[at] <= '9') digits += listing[at];
    }
    return digits.empty() ? -1 : std::stol(digits);
  }
  // fsck.fat's findings on the file system, changing nothing; whether it found it clean.
  std::pair<std::string, bool> check() const {
    if (!hardDisk_) return fatTool("fsck.fat -n " + image_);
    const std::string partition = image_ + ".part";
    fatTool("dd if=" + image_ + " of=" + partition + " bs=512 skip=63");
    return fatTool("fsck.fat -n " + partition);
  }

 private:
  std::string image_;
  bool hardDisk_;
  bool made_ = false;
};

// DOSBox 0.74's FAT driver neither cuts a file on a write of nothing nor frees the clusters of a file
// that 3Ch empties in place: they stay lost to the disk, and once it is full its writes report success
// and put the bytes over other files. Eight runs of a 200-area board over a longer old control file, on
// a disk that has room for one control file more and no more: the disk loses nothing, every other file
// stays byte for byte, the control file is exact and every run ends 0.
struct FatDiskCase {
  const char* title;
  bool hardDisk;       // FAT16 on a hard disk, or FAT12 on a floppy
  const char* folder;  // the board's folder on the disk, "" for its root
};

std::ostream& operator<<(std::ostream& out, const FatDiskCase& c) { return out << c.title; }

class FatDiskRuns : public DosProgram, public ::testing::WithParamInterface<FatDiskCase> {
 protected:
  std::string onDisk() const { return folder().empty() ? "::/" : "::/" + folder() + "/"; }
  std::string folder() const { return GetParam().folder; }
  std::string settingOfRa(const FatDisk& disk) const {
    return "SET RA=" + disk.letter() + ":\\" + (folder().empty() ? "" : folder() + "\\");
  }
};

TEST_P(FatDiskRuns, RunAfterRunOverALongerControlFileLosesNothing) {
  TempDir work;
  const FatDisk disk(work, GetParam().hardDisk);
  ASSERT_TRUE(disk.made());
  const std::string expected = runHere(areas(200), true).control;
  std::string old;
  while (old.size() < 2 * expected.size()) old += "C:\\AN\\OLDER\\AND\\LONGER\\CONTROL\\FILE    10        Old_Area\r\n";
  writeFile(work.prefix() + "FILES.RA", areas(200));
  writeFile(work.prefix() + "FLSEARCH.CTL", old);
  if (!folder().empty()) {
    ASSERT_TRUE(disk.makeFolder(folder()));
  }
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILES.RA " + work.prefix() + "FLSEARCH.CTL", onDisk()));
  // Small files beside the board in the root, which a write into the directory's sectors would hit,
  // and one large file that leaves room for the new control file and a cluster more.
  std::vector<std::string> others;
  for (int file = 1; file <= 12; ++file) {
    others.push_back("F" + std::to_string(file) + ".TXT");
    writeFile(work.prefix() + others.back(),
              std::string(static_cast<std::size_t>(100 + file), static_cast<char>('a' + file)));
    ASSERT_TRUE(disk.copyIn(work.prefix() + others.back(), "::/"));
  }
  const long freeWithoutOne = disk.freeBytes();
  writeFile(work.prefix() + "ONE.TXT", "1");
  ASSERT_TRUE(disk.copyIn(work.prefix() + "ONE.TXT", "::/"));
  others.push_back("ONE.TXT");
  const long cluster = freeWithoutOne - disk.freeBytes();
  ASSERT_GT(cluster, 0);
  const auto clustersOf = [cluster](std::size_t bytes) { return (static_cast<long>(bytes) + cluster - 1) / cluster; };
  const long room = (clustersOf(expected.size()) + 1) * cluster;
  writeFile(work.prefix() + "FILL.BIN", std::string(static_cast<std::size_t>(disk.freeBytes() - room), 'f'));
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILL.BIN", "::/"));
  others.push_back("FILL.BIN");
  ASSERT_EQ(disk.freeBytes(), room);

  drives_.push_back(disk.drive());
  std::vector<std::string> batch = {settingOfRa(disk)};
  constexpr int kRuns = 8;
  for (int run = 1; run <= kRuns; ++run) {
    for (const std::string& line : testing::withStatus("KESTREL.EXE > OUT.TXT", "S" + std::to_string(run) + ".TXT")) {
      batch.push_back(line);
    }
  }
  ASSERT_TRUE(testing::runDosBox(drives_, batch)) << "the emulator did not end by itself";
  for (int run = 1; run <= kRuns; ++run) {
    EXPECT_EQ(readFile(drive_.prefix() + "S" + std::to_string(run) + ".TXT"), "0\r\n")
        << "run " << run << ": " << readFile(drive_.prefix() + "OUT.TXT");
  }
  const auto [findings, clean] = disk.check();
  EXPECT_TRUE(clean) << findings;
  EXPECT_EQ(findings.find("Reclaimed"), std::string::npos) << findings;
  EXPECT_EQ(disk.freeBytes(), room + (clustersOf(old.size()) - clustersOf(expected.size())) * cluster);
  TempDir out;
  ASSERT_TRUE(disk.copyOut(onDisk() + "FLSEARCH.CTL " + onDisk() + "FILES.RA", out.prefix()));
  EXPECT_TRUE(readFile(out.prefix() + "FLSEARCH.CTL") == expected);
  EXPECT_TRUE(readFile(out.prefix() + "FILES.RA") == areas(200));
  for (const std::string& name : others) {
    ASSERT_TRUE(disk.copyOut("::/" + name, out.prefix())) << name;
    EXPECT_TRUE(readFile(out.prefix() + name) == readFile(work.prefix() + name)) << name;
  }
}

// On a full disk with no old control file, DOSBox 0.74 reports every write complete and leaves the
// file empty: the run asks the disk's free space first and ends with "Disk full", never with status 0
// and a control file that is not whole.
TEST_P(FatDiskRuns, FullDiskWithNoOldControlFileIsDiskFull) {
  TempDir work;
  const FatDisk disk(work, GetParam().hardDisk);
  ASSERT_TRUE(disk.made());
  writeFile(work.prefix() + "FILES.RA", areas(200));
  if (!folder().empty()) {
    ASSERT_TRUE(disk.makeFolder(folder()));
  }
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILES.RA", onDisk()));
  writeFile(work.prefix() + "FILL.BIN", std::string(static_cast<std::size_t>(disk.freeBytes()), 'f'));
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILL.BIN", "::/"));
  ASSERT_EQ(disk.freeBytes(), 0);
  drives_.push_back(disk.drive());
  const DosResult dos = runDos({settingOfRa(disk)});
  EXPECT_EQ(dos.exitStatus, 1) << dos.output;
  EXPECT_EQ(lastLine(dos.output).substr(0, 10), "Disk full ") << dos.output;
  const auto [findings, clean] = disk.check();
  EXPECT_TRUE(clean) << findings;
  TempDir out;
  ASSERT_TRUE(disk.copyOut("::/FILL.BIN", out.prefix()));
  EXPECT_TRUE(readFile(out.prefix() + "FILL.BIN") == readFile(work.prefix() + "FILL.BIN"));
}

// The room for the whole new control file is made sure of once, before the old one is touched: the
// disk's free clusters and the old file's, and the cluster DOSBox 0.74 takes ahead when a write ends
// on a cluster boundary. An exact fit converts, with or without an old file; one cluster short ends in
// "Disk full" with the old file byte for byte. The sysop's attributes stand: a read-only control file
// is refused and stays, a hidden or system one keeps its bits, and a rewritten one has its archive bit
// set, so that a backup takes it.
struct RoomCase {
  const char* title;
  bool hardDisk;
  long oldClusters;        // the old control file's, 0 for none
  long spare;              // clusters free beyond what the new file needs (-1: one short)
  const char* attributes;  // given to the old file first (mattrib), or ""
  const char* after;       // the old or new file's attributes after the run
  bool converted;
};

std::ostream& operator<<(std::ostream& out, const RoomCase& c) { return out << c.title; }

class FatDiskRoom : public DosProgram, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(FatDiskRoom, IsMadeSureOfBeforeTheOldFileGoes) {
  const RoomCase& c = GetParam();
  TempDir work;
  const FatDisk disk(work, c.hardDisk);
  ASSERT_TRUE(disk.made());
  const std::string expected = runHere(areas(60), true).control;
  const long cluster = disk.clusterBytes();
  const auto clustersOf = [cluster](long bytes) { return (bytes + cluster - 1) / cluster; };
  const long length = static_cast<long>(expected.size());
  const long needed = clustersOf(length) + (length % cluster == 0 ? 1 : 0);
  writeFile(work.prefix() + "FILES.RA", areas(60));
  std::string copied = work.prefix() + "FILES.RA";
  std::string old;
  if (c.oldClusters > 0) {
    while (static_cast<long>(old.size()) < (c.oldClusters - 1) * cluster + 1) old += "C:\\OLD\\AREA  10  Old\r\n";
    writeFile(work.prefix() + "FLSEARCH.CTL", old);
    copied += " " + work.prefix() + "FLSEARCH.CTL";
  }
  ASSERT_TRUE(disk.copyIn(copied, "::/"));
  if (c.attributes[0] != '\0') {
    ASSERT_TRUE(disk.setAttributes(c.attributes, "::/FLSEARCH.CTL"));
  }
  const long free = needed - clustersOf(static_cast<long>(old.size())) + c.spare;
  ASSERT_GE(free, 0);
  // The clusters left free are taken first by a file that is then deleted, so that they are low on the
  // disk: mtools cannot read a file in the last cluster of the hard disk's partition.
  writeFile(work.prefix() + "PAD.BIN", std::string(static_cast<std::size_t>(free * cluster), 'p'));
  if (free > 0) {
    ASSERT_TRUE(disk.copyIn(work.prefix() + "PAD.BIN", "::/"));
  }
  writeFile(work.prefix() + "FILL.BIN", std::string(static_cast<std::size_t>(disk.freeBytes()), 'f'));
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILL.BIN", "::/"));
  if (free > 0) {
    ASSERT_TRUE(fatTool("mdel -i " + disk.mtools() + " ::/PAD.BIN").second);
  }
  ASSERT_EQ(disk.freeBytes(), free * cluster);
  drives_.push_back(disk.drive());
  const DosResult dos = runDos({"SET RA=" + disk.letter() + ":\\"});
  TempDir out;
  ASSERT_TRUE(disk.copyOut("::/FLSEARCH.CTL", out.prefix()));
  if (c.converted) {
    EXPECT_EQ(dos.exitStatus, 0) << dos.output;
    EXPECT_TRUE(readFile(out.prefix() + "FLSEARCH.CTL") == expected);
  } else {
    EXPECT_EQ(dos.exitStatus, 1);
    EXPECT_EQ(readFile(out.prefix() + "FLSEARCH.CTL"), old);
  }
  if (c.after[0] != '\0') {
    EXPECT_EQ(disk.attributes("::/FLSEARCH.CTL"), c.after);
  }
  const auto [findings, clean] = disk.check();
  EXPECT_TRUE(clean) << findings;
  ASSERT_TRUE(disk.copyOut("::/FILL.BIN", out.prefix()));
  EXPECT_TRUE(readFile(out.prefix() + "FILL.BIN") == readFile(work.prefix() + "FILL.BIN"));
  if (!c.converted) {
    const std::string report = c.attributes == std::string("+r") ? "Path/File access error" : "Disk full";
    EXPECT_EQ(lastLine(dos.output).substr(0, report.size()), report) << dos.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FatDiskRoom,
    ::testing::Values(RoomCase{"ExactFitFloppy", false, 0, 0, "", "A", true},
                      RoomCase{"ExactFitHardDisk", true, 0, 0, "", "A", true},
                      RoomCase{"ExactFitOverAnOldFileFloppy", false, 3, 0, "", "A", true},
                      RoomCase{"ExactFitOverAnOldFileHardDisk", true, 1, 0, "", "A", true},
                      RoomCase{"OneClusterShortKeepsTheOldFileFloppy", false, 3, -1, "", "", false},
                      RoomCase{"OneClusterShortKeepsTheOldFileHardDisk", true, 1, -1, "", "", false},
                      RoomCase{"ReadOnlyStaysAsItIs", false, 3, 4, "+r", "AR", false},
                      RoomCase{"HiddenAndSystemKeptArchiveSet", false, 3, 4, "-a +h +s", "ASH", true}),
    [](const auto& param) { return std::string(param.param.title); });

INSTANTIATE_TEST_SUITE_P(Disks, FatDiskRuns,
                         ::testing::Values(FatDiskCase{"Fat12FloppyRoot", false, ""},
                                           FatDiskCase{"Fat12FloppyFolder", false, "BOARD"},
                                           FatDiskCase{"Fat16HardDiskRoot", true, ""},
                                           FatDiskCase{"Fat16HardDiskFolder", true, "BOARD"}),
                         [](const auto& param) { return std::string(param.param.title); });

// Standard output redirected to a file on a disk with no room for the text (KESTREL > A:\LOG.TXT): the
// control file is made all the same, the text goes to the file as far as it fits, one line on the
// console (handle 2), on a row of its own, says the rest was lost, and the run ends 1, not 0.
TEST_F(DosProgram, StandardOutputOnAFullDiskIsSaidAndIsNoSuccess) {
  TempDir work;
  const FatDisk disk(work, false);
  ASSERT_TRUE(disk.made());
  writeFile(work.prefix() + "FILL.BIN", std::string(static_cast<std::size_t>(disk.freeBytes() - 512), 'f'));
  ASSERT_TRUE(disk.copyIn(work.prefix() + "FILL.BIN", "::/"));
  makeBoard(areas(200));
  drives_.push_back(disk.drive());
  ASSERT_TRUE(testing::runDosBox(drives_, {"SET RA=C:\\BOARD\\", "RUNNER.EXE > A:\\LOG.TXT"}));
  EXPECT_EQ(std::stoi(readFile(drive_.prefix() + "STATUS.TXT"), nullptr, 16), 1);
  EXPECT_TRUE(readFile(board() + "FLSEARCH.CTL") == runHere(areas(200), true).control);
  std::string shown;
  const std::string cells = readFile(drive_.prefix() + "SCREEN.BIN");
  for (std::size_t at = 0; at < cells.size(); at += 2) shown += cells[at];
  const std::size_t said = shown.find("kestrel: cannot write to standard output");
  ASSERT_NE(said, std::string::npos) << shown;
  EXPECT_EQ(said % 80, 0u) << "the line does not start a row of its own";
  const auto [findings, clean] = disk.check();
  EXPECT_TRUE(clean) << findings;
  // What had room was written, the run's text as far as the disk's last free bytes.
  TempDir out;
  ASSERT_TRUE(disk.copyOut("::/LOG.TXT", out.prefix()));
  EXPECT_TRUE(readFile(out.prefix() + "LOG.TXT") == runHere(areas(200), true).output.substr(0, 512));
}

// No handle left (DOS's error 4): at the open of FILES.RA that is an access error, as the failure table
// has it for any other refusal there; at the open of the control file it is "Too many files". The
// runner leaves the program that many fewer of its 20 handles (5 are the standard ones, and the
// runner keeps one free to start it): the scratch file takes the first free one, the control file the
// next, FILES.RA the one after. (The scratch file's own case is the fault-injection suite's.)
TEST_F(DosProgram, NoHandleLeftIsTheTablesMessage) {
  makeBoard(areas(3));
  const struct {
    int filled;
    const char* report;
  } cases[] = {{14, "Too many files in module KESTREL  at address 0007:0001\r\n"},
               {13, "Path/File access error in module KESTREL  at address 0008:0001\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filled);
    const DosResult dos = runDos({"SET RA=C:\\BOARD\\"}, "", "fill=" + std::to_string(c.filled) + " ");
    EXPECT_EQ(dos.exitStatus, 1) << dos.output;
    EXPECT_EQ(lastLine(dos.output), c.report) << dos.output;
  }
}

// A board folder that refuses writes, and a FILES.RA that cannot be read, are access errors. The
// emulator runs as an ordinary user, for whom the folder's and the file's modes hold; DOSBox-X runs on
// a copy of the files in its own memory, which has no modes.
struct RefusedCase {
  const char* name;
  std::filesystem::perms boardFolder;
  std::filesystem::perms areaFile;
  const char* report;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class DosRefused : public DosProgram, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DosRefused, IsAnAccessError) {
  if (onDosBoxX()) GTEST_SKIP() << "DOSBox-X's files have no owner and no mode";
  using std::filesystem::perms;
  makeBoard(areas(3));
  std::filesystem::permissions(drive_.path(), perms::all);
  std::filesystem::permissions(board() + "FILES.RA", GetParam().areaFile);
  std::filesystem::permissions(board(), GetParam().boardFolder);
  DosMachine machine;
  machine.asUser = ::geteuid() == 0;
  const DosResult dos = runDos({"SET RA=C:\\BOARD\\"}, "", "", machine);
  std::filesystem::permissions(board(), perms::all);
  EXPECT_EQ(dos.exitStatus, 1);
  EXPECT_EQ(lastLine(dos.output), std::string(GetParam().report) + "\r\n") << dos.output;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DosRefused,
    ::testing::Values(RefusedCase{"FolderRefusingWrites", std::filesystem::perms(0555), std::filesystem::perms(0644),
                                  "Path/File access error in module KESTREL  at address 0007:0001"},
                      RefusedCase{"UnreadableAreaFile", std::filesystem::perms(0777), std::filesystem::perms(0),
                                  "Path/File access error in module KESTREL  at address 0008:0001"}),
    [](const auto& param) { return std::string(param.param.name); });

// The screen as the run must leave it: the same run here, painted by the cell display on an 80 x 25
// grid of cells, as the DOS program paints video memory.
class GridScreen final : public CellScreen {
 public:
  explicit GridScreen(int rows) : rows_(rows), bytes(static_cast<std::size_t>(rows * 160), '\0') {}
  CellWindow window() override { return {rows_, 80, 0, 0}; }
  void writeCells(CellArea area, const Cell* cells, std::size_t stride) override {
    for (int row = area.top; row <= area.bottom; ++row) {
      const Cell* from = cells + static_cast<std::size_t>(row - area.top) * stride;
      for (int column = area.left; column <= area.right; ++column, ++from) {
        bytes[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)] = static_cast<char>(from->character);
        bytes[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)] = static_cast<char>(from->attribute);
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
  void awaitKey(FunctionRef<void()>) override {}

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
    TerminalConsole console(display, platformClock(), nullptr, text);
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
  // The runner starts KESTREL.EXE on the console (`words` first: "key" to press a key for the key
  // wait, "rows50" for a screen of 50 rows) and writes what the screen holds.
  Picture runOnScreen(const std::vector<std::string>& setup, const std::string& words = "",
                      const DosMachine& machine = {}) {
    std::vector<std::string> batch = setup;
    batch.push_back("RUNNER.EXE " + words);
    EXPECT_TRUE(testing::runDosBox(drives_, batch, machine)) << "the emulator did not end by itself";
    return pictureLeft();
  }
  // What the runner wrote of the screen and the cursor.
  Picture pictureLeft() {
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
  Picture expectedFor(const std::string& areasOfBoard, bool keyWait = false, int rows = 25) {
    TempDir here;
    std::filesystem::create_directory(here.prefix() + "BOARD");
    writeFile(here.prefix() + "BOARD/FILES.RA", areasOfBoard);
    return expectedPicture(here.path(), here.prefix() + "BOARD/", keyWait, rows);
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

std::string pictureBoard() {
  return areas(3) + areaRecord("Every \x01\x07\x09\x1b\xb0\xdb\xff byte", "C:\\\x0c\x1c\\", -1);
}

TEST_F(DosPicture, ConversionPaintsTheExactPicture) {
  makeBoard(pictureBoard());
  expectSamePicture(runOnScreen({"SET RA=C:\\BOARD\\"}), expectedFor(pictureBoard()));
}

// An interpreter that leaves the screen in another mode (MODE13.COM sets graphics mode 13h, which also
// clears the screen): the run sets the mode it found again once the interpreter is back, and paints
// its picture anew, so that it ends in its own mode with its last picture and the cursor's shape.
TEST_F(DosPicture, InterpreterThatChangesTheModeGetsTheRunsModeBack) {
  std::filesystem::copy_file(dosProgram("MODE13.COM"), drive_.prefix() + "MODE13.COM");
  makeBoard(pictureBoard());
  const Picture dos = runOnScreen({"SET RA=C:\\BOARD\\", "SET COMSPEC=C:\\MODE13.COM"});
  EXPECT_EQ(dos.exitStatus, 0);
  const std::string mode = readFile(drive_.prefix() + "MODE.TXT");
  EXPECT_EQ(mode.substr(0, 4), mode.substr(5, 4)) << "the video mode was not given back: " << mode;
  const std::string cursor = readFile(drive_.prefix() + "CURSOR.TXT");
  EXPECT_EQ(cursor.substr(0, 4), cursor.substr(5, 4)) << "the cursor's shape was not given back: " << cursor;
  expectSamePicture(dos, expectedFor(pictureBoard()));
}

// TERM, the locale and NO_COLOR describe Unix terminals: on DOS the screen is video memory whatever
// they say, and the plain text is code page 437 as it stands.
TEST_F(DosPicture, UnixTerminalVariablesChangeNothing) {
  const std::string board = areas(2) + areaRecord(
                                           "Fran\x87"
                                           "ais \xb3 \x82",
                                           "C:\\FRAN\x87"
                                           "AIS\\",
                                           3);
  makeBoard(board);
  writeFile(drive_.prefix() + "ENV.TXT",
            comspec() + "\r\nRA=C:\\BOARD\\\r\nTERM=dumb\r\nLANG=C\r\nLC_ALL=C\r\nNO_COLOR=1\r\n");
  expectSamePicture(runOnScreen({}, "env"), expectedFor(board));
  EXPECT_TRUE(testing::runDosBox(drives_, {"RUNNER.EXE env > OUT.TXT"}));
  EXPECT_EQ(readFile(drive_.prefix() + "OUT.TXT"), runHere(board, true).output);
}

// On a screen of 50 rows the picture stands at the top left, and the clear blanks the rest.
TEST_F(DosPicture, FiftyRowScreenShowsThePictureAtItsTopLeft) {
  makeBoard(areas(3));
  expectSamePicture(runOnScreen({"SET RA=C:\\BOARD\\"}, "rows50"), expectedFor(areas(3), false, 50));
}

// A monochrome adapter (text mode 7) has its video memory at B000:0000.
TEST_F(DosPicture, MonochromeAdapterGetsThePictureToo) {
  makeBoard(areas(3));
  DosMachine hercules;
  hercules.machine = "hercules";
  expectSamePicture(runOnScreen({"SET RA=C:\\BOARD\\"}, "", hercules), expectedFor(areas(3)));
}

TEST_F(DosPicture, AdviceScreen) {
  const Picture dos = runOnScreen({"SET RA="});
  TempDir here;
  expectSamePicture(dos, expectedPicture(here.path(), "", false));
}

// Ctrl-C (INT 23h, which the runner issues as DOS would) while a conversion runs (slowly, at a fixed
// count of cycles) ends it with status 1, the cursor given back in its shape; and a critical error
// (INT 24h, issued just before) is answered "Fail", so that the failing call comes back to the run as
// an error rather than DOS's question over the picture.
TEST_F(DosPicture, ControlCEndsTheRunAsFailedAndCriticalErrorsFail) {
  makeBoard(areas(200));
  DosMachine slow;
  slow.cycles = "fixed 1000";
  const Picture dos = runOnScreen({"SET RA=C:\\BOARD\\"}, "break", slow);
  EXPECT_EQ(dos.exitStatus, 1) << "Ctrl-C ended the run as converted";
  ASSERT_TRUE(exists(drive_.prefix() + "BREAK.TXT"));
  EXPECT_EQ(readFile(drive_.prefix() + "BREAK.TXT").substr(0, 4), "0003") << "a critical error was not answered Fail";
  if (exists(board() + "FLSEARCH.CTL")) {
    EXPECT_EQ(readFile(board() + "FLSEARCH.CTL").find("; End of Conversion"), std::string::npos) << "not stopped";
  }
}

// Ctrl-C while the interpreter deletes the scratch file, in an interpreter that sets no Ctrl-C handler
// of its own (BREAKIN.COM, which issues INT 23h as DOS does): the interpreter is ended, and then the
// run, with status 1 and the screen's mode and the cursor's shape given back; on the screen and with
// standard output to a file.
TEST_F(DosPicture, ControlCInsideTheInterpreterEndsTheRunAsFailed) {
  std::filesystem::copy_file(dosProgram("BREAKIN.COM"), drive_.prefix() + "BREAKIN.COM");
  makeBoard(areas(3));
  const std::vector<std::string> setup = {"SET RA=C:\\BOARD\\", "SET COMSPEC=C:\\BREAKIN.COM"};
  for (const bool toFile : {false, true}) {
    SCOPED_TRACE(toFile ? "to a file" : "on the screen");
    const int status = toFile ? runDos(setup).exitStatus : runOnScreen(setup).exitStatus;
    EXPECT_EQ(status, 1) << "Ctrl-C in the interpreter ended the run as converted";
    const std::string mode = readFile(drive_.prefix() + "MODE.TXT");
    EXPECT_EQ(mode.substr(0, 4), mode.substr(5, 4)) << "the video mode was not given back: " << mode;
    const std::string cursor = readFile(drive_.prefix() + "CURSOR.TXT");
    EXPECT_EQ(cursor.substr(0, 4), cursor.substr(5, 4)) << "the cursor's shape was not given back: " << cursor;
    EXPECT_TRUE(exists(drive_.prefix() + "TEMP$$$$"));  // the interpreter was ended before it deleted it
    EXPECT_EQ(readFile(board() + "FLSEARCH.CTL"), runHere(areas(3), true).control);
  }
}

// The failure report waits for a key, which the runner presses a second later: a key typed ahead,
// before the run failed, is not taken for it.
TEST_F(DosPicture, FailureReportWaitsForTheKey) {
  const Picture dos = runOnScreen({"SET RA=C:\\MISSING\\"}, "ahead key");
  TempDir here;
  expectSamePicture(dos, expectedPicture(here.path(), here.prefix() + "MISSING/", true));
  EXPECT_EQ(readFile(drive_.prefix() + "KEY.TXT").substr(0, 4), "0000") << "the run ended before the key was pressed";
}

// What the program means to print for `arguments` on DOS, every line: its text for this machine with
// the DOS words in place of this system's, and CR LF line ends.
std::string dosText(std::initializer_list<const char*> arguments) {
  std::string text = readCommandLine(std::span<const char* const>(arguments.begin(), arguments.size())).text;
  const auto replace = [&text](std::string_view here, std::string_view dos) {
    for (std::size_t at = text.find(here); at != std::string::npos; at = text.find(here, at + dos.size())) {
      text.replace(at, here.size(), dos);
    }
  };
  replace(settingExample(), "SET RA=C:\\RA\\");
  replace(helpCommand(), "KESTREL /?");
  replace(fallbackInterpreter() + std::string(interpreterFallbackWords()), "\\COMMAND.COM on the current drive");
  replace(textLineEnd(), "\n");
  replace("\n", "\r\n");
  return text;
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

// The whole of each text, every byte of it, on standard output, and for a wrong argument on standard
// error (here made the same file).
TEST_F(DosProgram, TextsAreWholeToTheLastLine) {
  const struct {
    const char* arguments;
    std::string expected;
  } cases[] = {{" /?", dosText({"/?"})},
               {" --help", dosText({"--help"})},
               {" --version", dosText({"--version"})},
               {" --board", dosText({"--board"})}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const DosResult dos = runDos({"SET RA=C:\\"}, c.arguments, "errout ");
    EXPECT_EQ(dos.output, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandTail, DosArguments,
    ::testing::Values(ArgumentCase{"DosHelp", " /?", 0, "Usage: kestrel [--help | -h | /? | --version]\r\n"},
                      ArgumentCase{"Help", " --help", 0, "Usage: kestrel"},
                      ArgumentCase{"ShortHelp", " -h", 0, "Usage: kestrel"},
                      ArgumentCase{"Version", " --version", 0, "kestrel " KESTREL_VERSION "\r\n"},
                      ArgumentCase{"Unknown", " --board", 2, ""}, ArgumentCase{"HelpAndMore", " --help extra", 2, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The memory a run needs stays within what the program asks of DOS: the heap below its end, the
// stack above it, for a 200-area conversion and a failed run (KESTRELM.EXE, the program built to
// measure itself, reports both to MEM.TXT; see memory_report.cpp).
TEST_F(DosProgram, RunsStayWithinTheirHeapAndStack) {
  std::filesystem::copy_file(dosProgram("KESTRELM.EXE"), drive_.prefix() + "KESTREL.EXE",
                             std::filesystem::copy_options::overwrite_existing);
  makeBoard(areas(200));
  ASSERT_TRUE(testing::runDosBox(
      drives_, {"SET RA=C:\\BOARD\\", "RUNNER.EXE > OUT.TXT", "SET RA=C:\\MISSING\\", "RUNNER.EXE key"}));
  const std::string report = readFile(drive_.prefix() + "MEM.TXT");
  ASSERT_EQ(report.size(), 2u * 27) << report;
  for (std::size_t line = 0; line < 2; ++line) {
    unsigned heapStart = 0, heapPeak = 0, heapEnd = 0, deepest = 0, stackTop = 0;
    ASSERT_EQ(
        std::sscanf(report.c_str() + line * 27, "%x %x %x %x %x", &heapStart, &heapPeak, &heapEnd, &deepest, &stackTop),
        5);
    SCOPED_TRACE(report.substr(line * 27, 25));
    EXPECT_LE(heapPeak, heapEnd);
    EXPECT_LT(heapEnd, deepest) << "the stack ran into the heap";
    EXPECT_LE(deepest, stackTop);
    std::cout << "heap " << heapPeak - heapStart << " of " << heapEnd - heapStart << " bytes, stack "
              << stackTop - deepest << " of " << stackTop - heapEnd << "\n";
  }
}

// On an 8086 or a 286 (which DOSBox-X emulates; a probe tells that it does) KESTREL.EXE says it needs a
// 386, ends with status 1 and makes nothing. The runner itself needs a 386, so the batch takes the
// status.
class DosOlderProcessor : public DosProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(DosOlderProcessor, SaysItNeedsA386AndMakesNothing) {
  if (!onDosBoxX()) GTEST_SKIP() << "DOSBox 0.74 emulates no processor older than the 386";
  makeBoard(areas(3));
  std::filesystem::copy_file(dosProgram("CPUPROBE.COM"), drive_.prefix() + "CPUPROBE.COM");
  DosMachine older;
  older.cpu = GetParam();
  std::vector<std::string> batch = {"CPUPROBE.COM > CPU.TXT", "SET RA=C:\\BOARD\\"};
  for (const std::string& line : testing::withStatus("KESTREL.EXE > OUT.TXT", "STATUS.TXT")) batch.push_back(line);
  ASSERT_TRUE(testing::runDosBox(drives_, batch, older));
  const std::string expectedClass = std::string(GetParam()) == "8086" ? "8086\r\n" : "286\r\n";
  ASSERT_EQ(readFile(drive_.prefix() + "CPU.TXT"), expectedClass) << "the emulator runs another processor";
  EXPECT_EQ(readFile(drive_.prefix() + "STATUS.TXT"), "1\r\n");
  EXPECT_EQ(readFile(drive_.prefix() + "OUT.TXT"), "KESTREL needs a 386 or later.\r\n");
  EXPECT_FALSE(exists(drive_.prefix() + "TEMP$$$$"));
  EXPECT_FALSE(exists(board() + "FLSEARCH.CTL"));
}

INSTANTIATE_TEST_SUITE_P(Processors, DosOlderProcessor, ::testing::Values("8086", "286"),
                         [](const auto& param) { return std::string("CPU") + param.param; });

}  // namespace
}  // namespace kestrel
