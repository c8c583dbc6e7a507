// Whole runs of the built program on odd and damaged boards: each ends in a conversion or in the
// failure report, never in a crash or a hang.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "test_support.h"
#include "vt_screen.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const std::string kTrailer = "; End of Conversion\r\n";

// The control file's area lines: what follows the five header lines and precedes the trailer.
std::string areaLines(const std::string& control) {
  std::size_t at = 0;
  for (int line = 0; line < 5; ++line) at = control.find("\r\n", at) + 2;
  EXPECT_GE(control.size(), at + kTrailer.size());
  EXPECT_EQ(control.substr(control.size() - kTrailer.size()), kTrailer);
  return control.substr(at, control.size() - at - kTrailer.size());
}

std::size_t lineCount(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++count;
  return count;
}

// A board of `records` areas ("Area 1", ...), cut or stretched to `bytes`: a stretched file is a hole.
struct SizeCase {
  const char* name;
  int records;
  std::uintmax_t bytes;
  std::size_t areas;  // the area lines of the control file
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class AreaFileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AreaFileSize, CutOrHugeStillConvertsAtMost200Areas) {
  TempDir dir;
  std::string areas;
  for (int area = 1; area <= GetParam().records; ++area) areas += areaRecord("Area " + std::to_string(area), "H:\\", 1);
  writeFile(dir.prefix() + "FILES.RA", areas);
  std::filesystem::resize_file(dir.prefix() + "FILES.RA", GetParam().bytes);
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 0);
  const std::string lines = areaLines(readFile(dir.prefix() + "FLSEARCH.CTL"));
  EXPECT_EQ(lineCount(lines), GetParam().areas);
  if (GetParam().areas == 200) {
    EXPECT_NE(lines.find("Area_200\r\n"), std::string::npos);
    EXPECT_EQ(lines.find("Area_201"), std::string::npos);
    EXPECT_NE(result.output.find("Area # 200 "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaFileSize,
    ::testing::Values(SizeCase{"Empty", 2, 0, 0},
                      // Even one byte of a record is an area: its length byte names bytes read as zeros.
                      SizeCase{"OneByte", 2, 1, 1}, SizeCase{"OneByteShort", 2, 125, 1},
                      SizeCase{"OneRecord", 2, 126, 1}, SizeCase{"OneByteOver", 2, 127, 2},
                      SizeCase{"MoreThan200Records", 201, 201 * 126, 200},
                      SizeCase{"SixtyFourGiB", 201, std::uintmax_t{1} << 36, 200}),  // nearly all hole
    [](const auto& param) { return std::string(param.param.name); });

struct SpecialCase {
  const char* title;
  std::function<void(const std::string& areaFile)> make;
  int exitStatus;
  const char* reportEnd;  // the report's last line, when it fails
};

std::ostream& operator<<(std::ostream& out, const SpecialCase& c) { return out << c.title; }

class SpecialAreaFile : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialAreaFile, EndsInAConversionOrAReport) {
  TempDir dir;
  GetParam().make(dir.prefix() + "FILES.RA");
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
  if (GetParam().exitStatus == 0) {
    // Random names may hold CR LF themselves, so only the header and the trailer are certain.
    areaLines(readFile(dir.prefix() + "FLSEARCH.CTL"));
  } else {
    const std::string end = std::string(GetParam().reportEnd) + "\r\n";
    ASSERT_GE(result.output.size(), end.size());
    EXPECT_EQ(result.output.substr(result.output.size() - end.size()), end);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialAreaFile,
    ::testing::Values(
        // A FIFO is no file: refused at the open, without waiting for a peer.
        SpecialCase{"Fifo", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, 1,
                    "Path/File access error in module KESTREL  at address 0008:0001"},
        SpecialCase{"DevZero", [](const std::string& name) { std::filesystem::create_symlink("/dev/zero", name); }, 0,
                    ""},
        SpecialCase{"DevUrandom",
                    [](const std::string& name) { std::filesystem::create_symlink("/dev/urandom", name); }, 0, ""},
        // Nothing is created through a link: one to a file that is not there is refused at the open.
        SpecialCase{"DanglingLink",
                    [](const std::string& name) { std::filesystem::create_symlink(name + ".gone/x", name); }, 1,
                    "Path/File access error in module KESTREL  at address 0008:0001"}),
    [](const ::testing::TestParamInfo<SpecialCase>& param) { return std::string(param.param.title); });

// Areas whose names and directories hold, between them, every byte value.
std::string everyByteBoard(std::string& expectedLines) {
  std::string areas;
  for (int area = 0; area < 9; ++area) {
    std::string name, path;
    for (int i = 0; i < 30; ++i) name += static_cast<char>((area * 30 + i) % 256);
    for (int i = 0; i < 40; ++i) path += static_cast<char>((area * 40 + i + 7) % 256);
    if (name[0] == '\0') name[0] = 'N';  // an empty first byte is fine, but keep the area named
    areas += areaRecord(name, path, static_cast<std::int16_t>(area));
    std::string shownName = name;
    for (char& c : shownName) c = c == ' ' ? '_' : c;
    if (path.back() == '\\') path.pop_back();
    std::string number(1, ' ');
    number.append(std::to_string(area));  // not " " + ...: GCC 12 at -O2 warns falsely (-Wrestrict)
    expectedLines += path + std::string(path.size() < 22 ? 22 - path.size() : 0, ' ') + number +
                     std::string(10 - number.size(), ' ') + shownName + "\r\n";
  }
  return areas;
}

TEST(EveryByteValue, ControlFileKeepsTheBytesAndTheTerminalSeesOnlyGlyphs) {
  TempDir dir;
  std::string expectedLines;
  writeFile(dir.prefix() + "FILES.RA", everyByteBoard(expectedLines));

  const testing::ProgramResult result = testing::runProgramInTerminal(dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(areaLines(readFile(dir.prefix() + "FLSEARCH.CTL")), expectedLines);

  testing::VtScreen terminal;
  terminal.apply(result.output);
  EXPECT_EQ(terminal.problems(), "");  // no byte of the data reached the terminal as a control
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_EQ(terminal.cursorRow(), 14);
}

struct RaCase {
  const char* title;
  std::string subdirectory;  // made below the test's directory, which is the current directory
  std::string ra;            // relative to the test's directory unless it starts with "/"
  int exitStatus;
  const char* reportEnd;
};

std::ostream& operator<<(std::ostream& out, const RaCase& c) { return out << c.title; }

class RaValue : public ::testing::TestWithParam<RaCase> {};

TEST_P(RaValue, IsUsedAsItStands) {
  TempDir dir;
  if (!GetParam().subdirectory.empty()) std::filesystem::create_directories(dir.prefix() + GetParam().subdirectory);
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", GetParam().ra}});
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
  if (GetParam().exitStatus == 0) {
    EXPECT_TRUE(testing::exists(dir.prefix() + GetParam().ra + "FLSEARCH.CTL"));
    EXPECT_TRUE(testing::exists(dir.prefix() + GetParam().ra + "FILES.RA"));
    if (!GetParam().ra.ends_with('/') && !GetParam().subdirectory.empty()) {
      EXPECT_TRUE(std::filesystem::is_empty(dir.prefix() + GetParam().subdirectory));
    }
  } else {
    const std::string end = std::string(GetParam().reportEnd) + "\r\n";
    EXPECT_EQ(result.output.substr(result.output.size() - end.size()), end);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RaValue,
                         ::testing::Values(RaCase{"WithSpaces", "my board", "my board/", 0, ""},
                                           RaCase{"TrailingSpaces", "board  ", "board  /", 0, ""},
                                           RaCase{"Relative", "sub/dir", "sub/dir/", 0, ""},
                                           // "pre" is a directory too, but no separator is added.
                                           RaCase{"PrefixOfAName", "pre", "pre", 0, ""},
                                           RaCase{"NameComponentTooLong", "", std::string(256, 'n') + "/", 1,
                                                  "Bad file name in module KESTREL  at address 0007:0001"},
                                           RaCase{"VeryLong", "", std::string(10000, 'r') + "/", 1,
                                                  "Bad file name in module KESTREL  at address 0007:0001"}),
                         [](const ::testing::TestParamInfo<RaCase>& param) { return std::string(param.param.title); });

}  // namespace
}  // namespace kestrel
