// Whole runs of the built program in a temporary directory, checked byte for byte.
#include "conversion/conversion_run.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;
using testing::writeScript;

// The start of what a run prints. The lines come from the program's own BannerLines, so the tests
// pin their order and the blank lines after each block, not the wording.
std::string bannerText() {
  std::string text;
  for (const std::string_view line : BannerLines::kTitle) text += std::string(line) + "\r\n";
  text += "\r\n";
  for (const std::string_view line : BannerLines::kRecommendation) text += std::string(line) + "\r\n";
  return text + "\r\n";
}

// The banner's title lines again, each behind "; " and framed by two bare ";" lines; the
// recommendation does not go into the control file.
std::string controlHeader() {
  std::string text = ";\r\n";
  for (const std::string_view line : BannerLines::kTitle) text += "; " + std::string(line) + "\r\n";
  return text + ";\r\n";
}

const std::string kTrailer = "; End of Conversion\r\n";

// Pads to the 40 columns a name or path takes on screen. Longer text would wrap the unsigned
// subtraction and make std::string throw.
std::string field(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// Runs the program with the temporary directory as its current directory, so a run without RA
// looks for its files there. board() ends in a separator, as names are appended to it directly.
class WholeRun : public ::testing::Test {
 protected:
  std::string board() const { return dir_.prefix(); }
  std::string inBoard(const std::string& name) const { return dir_.prefix() + name; }
  testing::ProgramResult run(const std::map<std::string, std::string>& environment) {
    return runProgram(dir_.path(), environment);
  }

  TempDir dir_;
};

// Follows two records through both outputs: spaces in names become underscores, the closing
// backslash goes, and -1 uses the sign place that 10 leaves blank, hence "Security :-1". The area
// file must come out unchanged and the scratch file must be gone.
TEST_F(WholeRun, ConvertsEveryAreaAndShowsEach) {
  const std::string areas =
      areaRecord("New Uploads", "C:\\FILES\\UPLOAD\\", 10) + areaRecord("Sysop Only", "D:\\SYSOP", -1);
  writeFile(inBoard("FILES.RA"), areas);

  const testing::ProgramResult result = run({{"RA", board()}});

  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, bannerText() + "Converting files...\r\n" + "\r\nArea # 1 \r\nName : " +
                               field("New_Uploads") + "\r\nSecurity : 10\r\n" + "Path : " + field("C:\\FILES\\UPLOAD") +
                               "\r\n" + "\r\nArea # 2 \r\nName : " + field("Sysop_Only") + "\r\nSecurity :-1\r\n" +
                               "Path : " + field("D:\\SYSOP") + "\r\n" + "\r\nConversion complete...\r\n");
  EXPECT_EQ(readFile(inBoard("FLSEARCH.CTL")), controlHeader() +
                                                   "C:\\FILES\\UPLOAD        10       New_Uploads\r\n"
                                                   "D:\\SYSOP              -1        Sysop_Only\r\n" +
                                                   kTrailer);
  EXPECT_EQ(readFile(inBoard("FILES.RA")), areas);
  EXPECT_FALSE(exists(inBoard("TEMP$$$$")));
}

// With neither RA nor a FILES.RA in the current directory, the run ends after the banner and the
// advice. Status 2 sets this apart from status 1, which goes with a failure report.
TEST_F(WholeRun, WithoutRaOrLocalAreaFileAdvisesAndStops) {
  const testing::ProgramResult result = run({});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, bannerText() +
                               "Be sure to set your enviromental variable for the RemoteAccess main directory.\r\n"
                               "Example : C> SET RA=C:\\RA\\\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));  // no scratch file, no control file
}

// "L:\" loses its backslash, and 20 blanks fill the remaining two characters to the 22 of the path
// column.
TEST_F(WholeRun, WithoutRaUsesTheCurrentDirectory) {
  writeFile(inBoard("FILES.RA"), areaRecord("Local", "L:\\", 3));
  EXPECT_EQ(run({}).exitStatus, 0);
  EXPECT_EQ(readFile(inBoard("FLSEARCH.CTL")),
            controlHeader() + "L:" + std::string(20, ' ') + " 3        Local\r\n" + kTrailer);
}

// Once RA is set, an absent area file is no reason to stop: it is created with no records, and the
// control file gets its header and trailer with nothing between them.
TEST_F(WholeRun, MissingAreaFileUnderRaIsCreatedEmpty) {
  std::filesystem::create_directory(inBoard("board"));
  const testing::ProgramResult result = run({{"RA", inBoard("board/")}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(std::filesystem::file_size(inBoard("board/FILES.RA")), 0u);
  EXPECT_EQ(readFile(inBoard("board/FLSEARCH.CTL")), controlHeader() + kTrailer);
  EXPECT_EQ(result.output, bannerText() + "Converting files...\r\n\r\nConversion complete...\r\n");
}

// A record with an empty name marks the end of the list. Neither it nor "After" is converted, yet
// the trailer is written and the run counts as a success.
TEST_F(WholeRun, FirstEmptyNameEndsTheConversion) {
  writeFile(inBoard("FILES.RA"),
            areaRecord("Before", "B:\\", 1) + areaRecord("", "E:\\EMPTY\\", 2) + areaRecord("After", "A:\\", 3));
  EXPECT_EQ(run({{"RA", board()}}).exitStatus, 0);
  EXPECT_EQ(readFile(inBoard("FLSEARCH.CTL")),
            controlHeader() + "B:" + std::string(20, ' ') + " 1        Before\r\n" + kTrailer);
}

// The control file is replaced and not appended to, so repeating a run changes nothing.
TEST_F(WholeRun, SecondRunLeavesOneCopy) {
  writeFile(inBoard("FILES.RA"), areaRecord("Once", "O:\\", 1));
  run({{"RA", board()}});
  const std::string first = readFile(inBoard("FLSEARCH.CTL"));
  run({{"RA", board()}});
  EXPECT_EQ(readFile(inBoard("FLSEARCH.CTL")), first);
}

// A leftover scratch file is no error, whatever it holds, and it is deleted at the end like a new
// one.
TEST_F(WholeRun, ExistingScratchFileIsUsedAndDeleted) {
  writeFile(inBoard("TEMP$$$$"), "left from before");
  writeFile(inBoard("FILES.RA"), areaRecord("One", "", 1));
  EXPECT_EQ(run({{"RA", board()}}).exitStatus, 0);
  EXPECT_FALSE(exists(inBoard("TEMP$$$$")));
}

TEST_F(WholeRun, InterpreterFromComspecGetsTheDeleteCommandUnexpanded) {
  // A stand-in interpreter that records how it was started: no shell may turn "$$" into a number. What
  // it prints comes after all of the run's own text.
  const std::string interpreter = inBoard("interpreter.sh");
  // A bar after each argument shows where one ends, so the expected text proves two arguments, the
  // whole DEL command being the second. An ignored signal stays ignored across exec, so the script
  // looks up its own mask in /proc; 4096 is the bit for signal 13. When SIGPIPE is not ignored the
  // last test fails and the script exits with 1, so the run's status 0 also shows that the
  // interpreter's own status is not taken as a failure.
  writeScript(
      interpreter,
      "#!/bin/sh\necho interpreter speaks\nprintf '%s|' \"$@\" > \"$0.args\"\nprintf '%s' \"$RA\" > \"$0.env\"\n"
      "m=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
      "[ $((0x$m & 4096)) -ne 0 ] && echo ignored > \"$0.sigpipe\"\n");  // bit 13: SIGPIPE
  writeFile(inBoard("FILES.RA"), areaRecord("One", "", 1));

  const testing::ProgramResult result = run({{"RA", board()}, {"COMSPEC", interpreter}});
  EXPECT_EQ(result.exitStatus, 0);
  // Both write to the same output, so the program has to flush its text before starting the
  // interpreter; otherwise buffered lines would land after this one.
  EXPECT_TRUE(result.output.ends_with("Conversion complete...\r\ninterpreter speaks\n")) << result.output;
  EXPECT_EQ(readFile(interpreter + ".args"), "/C|DEL TEMP$$$$|");
  EXPECT_EQ(readFile(interpreter + ".env"), board());
  EXPECT_TRUE(exists(inBoard("TEMP$$$$")));        // this interpreter deletes nothing, and nothing is reported
  EXPECT_FALSE(exists(interpreter + ".sigpipe"));  // it starts with SIGPIPE as usual
}

struct FailureCase {
  // Also becomes the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* title;
  // Gets the directory without a closing slash and must answer RA with one, because the test
  // appends FLSEARCH.CTL straight to it.
  std::function<std::string(const std::string& dir)> prepare;  // makes the fault; answers RA
  const char* reportLine;
  bool completed;        // "Conversion complete..." came before the failure
  // False means the file is not looked at, not that it is absent: when the interpreter cannot
  // start, a complete one exists.
  bool controlFileKept;  // FLSEARCH.CTL keeps header lines written before the failure
};

std::ostream& operator<<(std::ostream& out, const FailureCase& failure) { return out << failure.title; }

class FailureReport : public WholeRun, public ::testing::WithParamInterface<FailureCase> {};

// COMSPEC names no real file, which matters only to the case that gets as far as deleting the
// scratch file. That file is expected in the current directory even when RA points elsewhere, and
// since every case leaves it behind, it is made before the control file is opened.
TEST_P(FailureReport, EndsTheRunWithTheExactReport) {
  const std::string ra = GetParam().prepare(dir_.path());
  const testing::ProgramResult result = run({{"RA", ra}, {"COMSPEC", inBoard("no-such-interpreter")}});

  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = std::string("\r\n") + GetParam().reportLine + "\r\n";
  // Stops here on short output, as the subtraction below would wrap.
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
  EXPECT_NE(result.output.find("Converting files..."), std::string::npos);
  EXPECT_EQ(result.output.find("Conversion complete...") != std::string::npos, GetParam().completed);
  EXPECT_TRUE(exists(inBoard("TEMP$$$$")));  // left behind by a failed run
  if (GetParam().controlFileKept) {
    const std::string control = readFile(ra + "FLSEARCH.CTL");
    EXPECT_EQ(control.substr(0, controlHeader().size()), controlHeader());
    // The missing trailer is what tells a broken-off control file from a finished one.
    EXPECT_EQ(control.find("; End of Conversion"), std::string::npos);
  }
}

// The address in the report follows the step that failed: 0007 for opening the control file, 0008
// for the area file, 0009 for writing an area and 000D for the delete command.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailureReport,
    ::testing::Values(FailureCase{"MissingDirectory", [](const std::string& dir) { return dir + "/missing/"; },
                                  "Path not found in module KESTREL  at address 0007:0001", false, false},
                      FailureCase{"FileAsDirectory",
                                  [](const std::string& dir) {
                                    writeFile(dir + "/plain", "");
                                    return dir + "/plain/";
                                  },
                                  "Path not found in module KESTREL  at address 0007:0001", false, false},
                      FailureCase{"ControlFileIsADirectory",
                                  [](const std::string& dir) {
                                    std::filesystem::create_directory(dir + "/FLSEARCH.CTL");
                                    return dir + "/";
                                  },
                                  "Path/File access error in module KESTREL  at address 0007:0001", false, false},
                      FailureCase{"ControlFileOnAFullDisk",
                                  [](const std::string& dir) {
                                    std::string areas;
                                    // Twenty lines of 38 bytes make 760, more than the 512-byte
                                    // buffer, so the disk is found full while areas are being
                                    // written and not at close.
                                    for (int area = 1; area <= 20; ++area)
                                      areas += areaRecord("Area", "C:\\FILES\\", 1);
                                    writeFile(dir + "/FILES.RA", areas);
                                    std::filesystem::create_symlink("/dev/full", dir + "/FLSEARCH.CTL");
                                    return dir + "/";
                                  },
                                  "Disk full in module KESTREL  at address 0009:0002", false, false},
                      FailureCase{"AreaFileIsADirectory",
                                  [](const std::string& dir) {
                                    // The area file is opened after the header is written, so this
                                    // fault leaves a control file that holds the header alone.
                                    std::filesystem::create_directory(dir + "/FILES.RA");
                                    return dir + "/";
                                  },
                                  "Path/File access error in module KESTREL  at address 0008:0001", false, true},
                      FailureCase{"InterpreterCannotStart",
                                  [](const std::string& dir) {
                                    writeFile(dir + "/FILES.RA", areaRecord("One", "", 1));
                                    return dir + "/";
                                  },
                                  "Illegal function call in module KESTREL  at address 000D:0001", true, false}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.title); });

// The control file is finished and closed before the interpreter is started, so failing to delete
// the scratch file costs none of the converted lines.
TEST_F(WholeRun, FailureAfterConversionKeepsTheWholeControlFile) {
  writeFile(inBoard("FILES.RA"), areaRecord("Kept", "K:\\", 4));
  run({{"RA", board()}, {"COMSPEC", inBoard("no-such-interpreter")}});
  EXPECT_EQ(readFile(inBoard("FLSEARCH.CTL")),
            controlHeader() + "K:" + std::string(20, ' ') + " 4        Kept\r\n" + kTrailer);
}

}  // namespace
}  // namespace kestrel
