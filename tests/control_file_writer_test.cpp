/*
 * Checks the control file writer by comparing exact bytes on disk. The two static text functions
 * are tested alone; the other tests open FLSEARCH.CTL in a temporary directory, write, close and
 * read it back. Text waits in a buffer until that fills or the file is closed, so contents are
 * compared only after close, and a write error can surface in a later call than the one that
 * produced the text. Writer calls answer a RunFailure that is true when something failed, so
 * EXPECT_FALSE around a call means it worked.
 */
#include "conversion/control_file_writer.h"

#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

#include "conversion/run_failure.h"
#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

using testing::ScriptedCalls;
using testing::TempDir;

struct TextCase {
  std::string input;
  std::string expected;
};

// GoogleTest picks this operator up to print the parameter of a failed case, in place of a dump of
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << "'" << c.input << "' becomes '" << c.expected << "'";
}

class NormalisePath : public ::testing::TestWithParam<TextCase> {};

TEST_P(NormalisePath, DropsOneClosingBackslash) {
  EXPECT_EQ(ControlFileWriter::normalisePath(GetParam().input), GetParam().expected);
}

// Only the last byte counts: a path ending in a blank or a forward slash stays whole, and a lone
// backslash leaves an empty path.
INSTANTIATE_TEST_SUITE_P(Paths, NormalisePath,
                         ::testing::Values(TextCase{"C:\\FILES\\UPLOAD\\", "C:\\FILES\\UPLOAD"},
                                           TextCase{"C:\\FILES\\UPLOAD", "C:\\FILES\\UPLOAD"},
                                           TextCase{"C:\\TWO\\\\", "C:\\TWO\\"},  // only one goes
                                           TextCase{"\\", ""}, TextCase{"", ""}, TextCase{"/srv/files/", "/srv/files/"},
                                           TextCase{"\\MID\\DLE ", "\\MID\\DLE "}));

class NormaliseName : public ::testing::TestWithParam<TextCase> {};

TEST_P(NormaliseName, TurnsEverySpaceIntoAnUnderscore) {
  EXPECT_EQ(ControlFileWriter::normaliseName(GetParam().input), GetParam().expected);
}

// Runs of spaces are not merged and the ends are not trimmed, so the length stays the same: two
// spaces become two underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, NormaliseName,
    ::testing::Values(TextCase{"New Uploads", "New_Uploads"}, TextCase{" lead  and trail ", "_lead__and_trail_"},
                      TextCase{"Tab\there\xFF\x01", "Tab\there\xFF\x01"},  // only 20h changes
                      TextCase{"A 30 character name with gaps.", "A_30_character_name_with_gaps."}));

// Members are destroyed in reverse order, so the writer goes first, then the calls it refers to,
// and the directory last. Keep calls_ above writer_, which is built from it.
class ControlFileWriterFile : public ::testing::Test {
 protected:
  std::string controlFile() const { return dir_.prefix() + "FLSEARCH.CTL"; }
  // Sees only what has reached the disk, so call it after close().
  std::string written() { return testing::readFile(controlFile()); }

  TempDir dir_;
  ScriptedCalls calls_;
  ControlFileWriter writer_{calls_};
};

// The leading blanks belong to the text: writeHeader puts "; " in front and keeps them.
constexpr std::array<std::string_view, 3> kTitle = {"KESTREL v1.00 : title", "                second",
                                                    "                third"};

struct LineCase {
  std::string path;
  std::int16_t security;
  std::string name;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << "'" << c.path << "' " << c.security << " '" << c.name << "'";
}

class AreaLine : public ControlFileWriterFile, public ::testing::WithParamInterface<LineCase> {};

// The path is padded to 22 characters. The number, with a blank or a minus in its sign place, is
// padded to 10, so the name starts at 33: -32768 takes six characters and four blanks. A path
// longer than 22 is not cut to fit the column but pushes the rest right.
TEST_P(AreaLine, PutsSecurityInColumn23AndNameInColumn33) {
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  EXPECT_FALSE(writer_.writeArea(GetParam().path, GetParam().security, GetParam().name));
  EXPECT_FALSE(writer_.close());
  EXPECT_EQ(written(), GetParam().expected + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AreaLine,
    ::testing::Values(
        // 15-character path, 7 spaces; " 10", 7 spaces.
        LineCase{"C:\\FILES\\UPLOAD", 10, "New_Uploads", "C:\\FILES\\UPLOAD        10       New_Uploads"},
        LineCase{"", 5, "Empty", "                       5        Empty"},
        // 22 characters: the number follows at once, still with its sign space.
        LineCase{"C:\\EXACTLY\\22_CHARS___", 0, "Z", "C:\\EXACTLY\\22_CHARS___ 0        Z"},
        // longer: the rest moves right.
        LineCase{"C:\\A\\MUCH\\LONGER\\DIRECTORY", 1, "L", "C:\\A\\MUCH\\LONGER\\DIRECTORY 1        L"},
        LineCase{"N", -5, "Neg", "N                     -5        Neg"},
        LineCase{"M", 32767, "Max", "M                      32767    Max"},
        LineCase{"m", -32768, "Min", "m                     -32768    Min"},
        // the widest fields an area record holds, 40 and 30 characters, whole; anything past them cut.
        LineCase{std::string(40, 'P'), -32768, std::string(30, 'N'),
                 std::string(40, 'P') + "-32768    " + std::string(30, 'N')},
        LineCase{std::string(40, 'P') + "past", 1, std::string(30, 'N') + "past",
                 std::string(40, 'P') + " 1        " + std::string(30, 'N')}));

TEST_F(ControlFileWriterFile, WithNoAreaHoldsHeaderAndTrailerOnly) {
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  EXPECT_FALSE(writer_.writeHeader(kTitle));
  EXPECT_FALSE(writer_.writeTrailer());
  EXPECT_FALSE(writer_.close());
  EXPECT_EQ(written(),
            ";\r\n"
            "; KESTREL v1.00 : title\r\n"
            ";                 second\r\n"
            ";                 third\r\n"
            ";\r\n"
            "; End of Conversion\r\n");
}

// The old 5000 bytes are far longer than the 21-byte trailer line, so an open that did not
// truncate would leave a tail of x.
TEST_F(ControlFileWriterFile, ReplacesAnEarlierFile) {
  testing::writeFile(controlFile(), std::string(5000, 'x'));
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  EXPECT_FALSE(writer_.writeTrailer());
  EXPECT_FALSE(writer_.close());
  EXPECT_EQ(written(), "; End of Conversion\r\n");
}

// Each line is 38 bytes: 22 for the path, 10 for the number, 4 for the name and CR LF. Forty make
// 1520, so the log must show three writes, of 512, 512 and 496 bytes, with lines split across the
// buffer's edges.
TEST_F(ControlFileWriterFile, WritesThroughA512ByteBuffer) {
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  std::string expected;
  for (int area = 1; area <= 40; ++area) {
    EXPECT_FALSE(writer_.writeArea("C:\\AREA", static_cast<std::int16_t>(area), "Name"));
    const std::string digits = std::to_string(area);
    expected += "C:\\AREA" + std::string(15, ' ') + " " + digits + std::string(9 - digits.size(), ' ') + "Name\r\n";
  }
  EXPECT_FALSE(writer_.close());
  EXPECT_EQ(written(), expected);
  std::vector<std::string> writes;
  for (const std::string& call : calls_.log()) {
    // rfind with position 0 matches only at the start, so this keeps the entries that begin with
    // "write".
    if (call.rfind("write", 0) == 0) writes.push_back(call);
  }
  ASSERT_EQ(writes.size(), (expected.size() + 511) / 512);
  // The last write holds the remainder and is left out. Adding to i, not subtracting from size(),
  // avoids wrapping at zero.
  for (std::size_t i = 0; i + 1 < writes.size(); ++i) EXPECT_EQ(writes[i], "write 512");
}

// /dev/full opens like a file but refuses every write for lack of space. The failure carries the
// step of the call that had to empty the buffer, writeArea, although the header's text was first
// in it.
TEST_F(ControlFileWriterFile, DiskFullWhenTheBufferCannotBeWritten) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  std::filesystem::create_symlink("/dev/full", controlFile());
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  EXPECT_FALSE(writer_.writeHeader(kTitle));  // still in the buffer
  RunFailure failure;
  // Stops at the first failure so that a later answer cannot replace it; at 38 bytes a line the
  // buffer fills long before 200.
  for (int area = 1; area <= 200 && !failure; ++area) {
    failure = writer_.writeArea("C:\\AREA", static_cast<std::int16_t>(area), "Name");
  }
  EXPECT_STREQ(failure.message(), "Disk full");
  EXPECT_EQ(failure.step(), Step::writeArea);
}

// The 21-byte trailer fits in the buffer, so close() makes the first real write and is the last
// chance to report its error.
TEST_F(ControlFileWriterFile, FailedCloseIsAFailureNotLostOutput) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  std::filesystem::create_symlink("/dev/full", controlFile());
  EXPECT_FALSE(writer_.open(dir_.prefix()));
  EXPECT_FALSE(writer_.writeTrailer());  // still in the buffer
  const RunFailure failure = writer_.close();
  EXPECT_STREQ(failure.message(), "Disk full") << "closing lost the buffered line silently";
  EXPECT_EQ(failure.step(), Step::closeControlFile);
}

TEST_F(ControlFileWriterFile, ShortWriteIsDiskFull) {
  struct ShortCalls : ScriptedCalls {
    Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override {
      // Holds back one byte, so the call succeeds with a count one below what was asked; the
      // writer has to compare counts, not just look for an error. Needs a span that is not empty,
      // or the size would wrap.
      return ScriptedCalls::write(file, bytes.first(bytes.size() - 1));
    }
  } shortCalls;
  ControlFileWriter writer(shortCalls);
  EXPECT_FALSE(writer.open(dir_.prefix()));
  EXPECT_FALSE(writer.writeTrailer());
  EXPECT_STREQ(writer.close().message(), "Disk full") << "a short write went unreported";
}

struct OpenCase {
  std::string subdirectory;  // prepared by the test below
  std::string expectedMessage;
};

// Names over 40 characters print as their first 8 and dots, which keeps the 300-letter case
// readable.
std::ostream& operator<<(std::ostream& out, const OpenCase& c) {
  return out << (c.subdirectory.size() > 40 ? c.subdirectory.substr(0, 8) + "..." : "'" + c.subdirectory + "'") << ": "
             << c.expectedMessage;
}

class ControlFileOpen : public ControlFileWriterFile, public ::testing::WithParamInterface<OpenCase> {};

// Both obstacles are set up for every case, and the subdirectory decides which one is met: an
// absent directory, a plain file used as one, a name too long for the file system, or the
// directory standing where the file should go. The message tells the causes apart; the location is
// the same for all four.
TEST_P(ControlFileOpen, ReportsWhyTheFileCannotBeMade) {
  std::filesystem::create_directory(dir_.prefix() + "FLSEARCH.CTL");  // a directory in place of the file
  testing::writeFile(dir_.prefix() + "plain", "");
  const RunFailure failure = writer_.open(dir_.prefix() + GetParam().subdirectory);
  ASSERT_TRUE(failure) << "opened";
  EXPECT_EQ(failure.message(), GetParam().expectedMessage);
  EXPECT_EQ(failure.location(), "0007:0001");
}

INSTANTIATE_TEST_SUITE_P(Opens, ControlFileOpen,
                         ::testing::Values(OpenCase{"missing/", "Path not found"}, OpenCase{"plain/", "Path not found"},
                                           OpenCase{std::string(300, 'd') + "/", "Bad file name"},
                                           OpenCase{"", "Path/File access error"}));

}  // namespace
}  // namespace kestrel
