// Whole conversions in this process, with one system call of the run failing: every call in turn,
// with each class of error. Whatever fails, the run must end in the report with the message the
// table of failures gives for that step, keep what the control file was handed, leave FILES.RA alone
// and leak no descriptor.
#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "console/stream_console.h"
#include "conversion/conversion_run.h"
#include "ports/keyboard.h"
#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::readFile;
using testing::ScriptedCalls;
using testing::TempDir;

class StringSink : public ByteSink {
 public:
  void put(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class NoKeyboard : public Keyboard {
 public:
  bool canAwaitKey() override { return false; }
  void awaitKey(FunctionRef<void()>) override { ADD_FAILURE() << "waited for a key without a terminal"; }
};

std::size_t openDescriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

struct Outcome {
  int status = -1;
  std::string output;
  std::vector<std::string> calls;
  std::vector<std::string> openAtInterpreter;
  bool controlExists = false;
  std::string control;
  bool scratchExists = false;
  std::string areaFile;
  std::size_t descriptorsLeft = 0;
};

constexpr int kAreas = 20;

std::string boardAreas() {
  std::string areas;
  for (int area = 1; area <= kAreas; ++area) {
    // Appended, not added to a literal: GCC 12 warns falsely of an overlapping copy there at -O2.
    const std::string number = std::to_string(area);
    std::string name = "Area number ";
    name += number;
    std::string path = "C:\\BOARD\\FILES\\";
    path += number;
    path += "\\";
    areas += areaRecord(name, path, static_cast<std::int16_t>(area * 10));
  }
  return areas;
}

// One conversion in a fresh directory, which is the current directory for the scratch file, with
// `fault` answering each call; `oldControl`, when given, is the control file there before the run.
Outcome convertWith(const ScriptedCalls::Fault& fault, const std::string& comspec = "",
                    const std::string& areas = boardAreas(), const std::string* oldControl = nullptr) {
  TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  testing::writeFile(dir.prefix() + "FILES.RA", areas);
  if (oldControl != nullptr) testing::writeFile(dir.prefix() + "FLSEARCH.CTL", *oldControl);

  Outcome outcome;
  const std::size_t descriptorsBefore = openDescriptors();
  {
    ScriptedCalls calls;
    calls.setEnvironment("RA", dir.prefix());
    if (!comspec.empty()) calls.setEnvironment("COMSPEC", comspec);
    calls.failWith(fault);
    StringSink sink;
    NoKeyboard keyboard;
    {
      std::array<char, 4096> text;  // as the program's
      StreamConsole console(sink, text);
      outcome.status = ConversionRun(console, calls, keyboard).run();
    }
    outcome.output = sink.text;
    outcome.calls = calls.log();
    outcome.openAtInterpreter = calls.openAtLastRun();
  }
  outcome.descriptorsLeft = openDescriptors() - descriptorsBefore;
  outcome.controlExists = exists(dir.prefix() + "FLSEARCH.CTL");
  if (outcome.controlExists) outcome.control = readFile(dir.prefix() + "FLSEARCH.CTL");
  outcome.scratchExists = exists(dir.prefix() + "TEMP$$$$");
  outcome.areaFile = readFile(dir.prefix() + "FILES.RA");
  std::filesystem::current_path(previous);
  return outcome;
}

// The same, with the `failingCall`-th call (from 1; 0 for none) failing with `error`.
Outcome convert(const std::string& comspec, int failingCall, ErrorClass error) {
  int made = 0;
  return convertWith([&](const std::string&) { return ++made == failingCall ? error : ErrorClass::none; }, comspec);
}

// The control file's lines up to the first area line, and each area line with its line end.
struct ControlFileParts {
  std::string header;
  std::vector<std::string> areaLines;
  std::string trailer;
};

ControlFileParts split(const std::string& control) {
  ControlFileParts parts;
  std::size_t at = 0;
  for (int line = 0; line < 5; ++line) at = control.find("\r\n", at) + 2;
  parts.header = control.substr(0, at);
  for (int area = 0; area < kAreas; ++area) {
    const std::size_t end = control.find("\r\n", at) + 2;
    parts.areaLines.push_back(control.substr(at, end - at));
    at = end;
  }
  parts.trailer = control.substr(at);
  return parts;
}

Step stepOf(const std::string& location) {
  return static_cast<Step>(std::stoul(location.substr(0, 4), nullptr, 16) << 8 |
                           std::stoul(location.substr(5, 4), nullptr, 16));
}

// The step a failing call stands for, by what the call was.
bool callBelongsTo(const std::string& call, Step step) {
  const auto starts = [&](const char* prefix) { return call.rfind(prefix, 0) == 0; };
  switch (step) {
    case Step::openScratchFile: return starts("open TEMP$$$$");
    case Step::createScratchFile: return starts("open TEMP$$$$ create") || starts("close");
    case Step::openControlFile: return starts("open FLSEARCH.CTL");
    case Step::openAreaFile: return starts("open FILES.RA");
    case Step::createAreaFile: return starts("open FILES.RA create") || starts("close");
    case Step::readArea: return starts("read");
    case Step::writeHeader:
    case Step::writeArea:
    case Step::writeTrailer: return starts("write") || starts("truncate");  // cut just before the first write
    case Step::closeControlFile: return starts("write") || starts("truncate") || starts("close");
    case Step::closeAreaFile:
    case Step::closeScratchFile: return starts("close");
    case Step::startInterpreter: return starts("run");
    case Step::none: break;
  }
  return false;
}

// One class of error and the message the report must give for it at each kind of step.
struct ErrorCase {
  const char* name;
  ErrorClass error;
  const char* recordOpen;   // opening the scratch file or FILES.RA
  const char* create;       // creating either when it is missing
  const char* controlOpen;  // opening the control file
  const char* access;       // reading an area, closing the scratch file or FILES.RA
  const char* write;        // writing the control file, its close included
  const char* interpreter;  // starting the command interpreter
};

const char* expectedMessage(const ErrorCase& c, Step step) {
  switch (step) {
    case Step::openScratchFile:
    case Step::openAreaFile: return c.recordOpen;
    case Step::createScratchFile:
    case Step::createAreaFile: return c.create;
    case Step::openControlFile: return c.controlOpen;
    case Step::readArea:
    case Step::closeAreaFile:
    case Step::closeScratchFile: return c.access;
    case Step::writeHeader:
    case Step::writeArea:
    case Step::writeTrailer:
    case Step::closeControlFile: return c.write;
    case Step::startInterpreter: return c.interpreter;
    case Step::none: break;
  }
  return "";
}

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class FaultInjection : public ::testing::TestWithParam<std::tuple<std::string, ErrorCase>> {};

TEST_P(FaultInjection, EveryFailingCallEndsInTheExactReport) {
  const std::string comspec = std::get<0>(GetParam());
  const ErrorCase& errorCase = std::get<1>(GetParam());
  const ErrorClass error = errorCase.error;
  const Outcome reference = convert(comspec, 0, ErrorClass::none);
  ASSERT_EQ(reference.status, kExitConverted);
  EXPECT_EQ(reference.openAtInterpreter, std::vector<std::string>{});
  const ControlFileParts parts = split(reference.control);
  ASSERT_EQ(parts.trailer, "; End of Conversion\r\n");
  const std::regex report("\r\n(.*) in module KESTREL  at address ([0-9A-F]{4}:[0-9A-F]{4})\r\n$");

  for (std::size_t failing = 1; failing <= reference.calls.size(); ++failing) {
    const Outcome outcome = convert(comspec, static_cast<int>(failing), error);
    const std::string& call = outcome.calls.at(failing - 1);
    SCOPED_TRACE("call " + std::to_string(failing) + ": " + call);

    EXPECT_EQ(outcome.descriptorsLeft, 0u);
    EXPECT_EQ(outcome.areaFile, boardAreas());
    EXPECT_EQ(outcome.openAtInterpreter, std::vector<std::string>{});  // DEL finds the scratch file closed
    if (outcome.status == kExitConverted) {
      // The system gave the run another way (a refused open falls back; a delete is not checked).
      EXPECT_EQ(outcome.control, reference.control);
      continue;
    }
    ASSERT_EQ(outcome.status, kExitFailed);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(outcome.output, match, report)) << outcome.output;
    const Step step = stepOf(match[2]);
    if (step != Step::startInterpreter) {
      EXPECT_EQ(outcome.output.find("Conversion complete..."), std::string::npos);
    }
    // The scratch file is open before "Converting files..." is shown, and only a failure to open it
    // comes before that line.
    const bool scratchFailed = step == Step::openScratchFile || step == Step::createScratchFile;
    EXPECT_TRUE(outcome.scratchExists || scratchFailed);
    EXPECT_EQ(outcome.output.find("Converting files...") == std::string::npos, scratchFailed);
    if (callBelongsTo(call, step)) {
      EXPECT_EQ(match[1], expectedMessage(errorCase, step)) << "at " << match[2];
    } else {
      // A later step failed through the first one's answer: a write-only area file cannot be read.
      EXPECT_EQ(step, Step::readArea) << match[1] << " at " << match[2];
    }

    // What the control file keeps: every byte it was handed, but for the buffer a failed write lost.
    const std::uint16_t code = static_cast<std::uint16_t>(step);
    if (code < static_cast<std::uint16_t>(Step::openControlFile) || step == Step::openControlFile) {
      EXPECT_FALSE(outcome.controlExists);
    } else if (step == Step::openAreaFile || step == Step::createAreaFile) {
      EXPECT_EQ(outcome.control, parts.header);
    } else if (step == Step::readArea) {
      // The failing read's area, or the first when an earlier answer made every read fail.
      const std::size_t area =
          call.rfind("read ", 0) == 0 ? std::stoul(call.substr(5)) / AreaFileReader::kRecordSize : 0;
      std::string handed = parts.header;
      for (std::size_t line = 0; line < area; ++line) handed += parts.areaLines[line];
      EXPECT_EQ(outcome.control, handed);
    } else if (step == Step::writeHeader || step == Step::writeArea || step == Step::writeTrailer ||
               (step == Step::closeControlFile && call.rfind("write", 0) == 0)) {
      EXPECT_EQ(reference.control.substr(0, outcome.control.size()), outcome.control);
      EXPECT_EQ(outcome.control.find("; End of Conversion"), std::string::npos);
    } else {
      EXPECT_EQ(outcome.control, reference.control);  // every byte was written before the failure
    }
  }
}

// A failure after FILES.RA was read keeps every line written, whether it was still in the 512-byte
// buffer (a small board) or not (a large one), and the old control file is gone, also when FILES.RA
// holds no area at all (the header and the trailer, not the old text): here the close of FILES.RA
// fails after the trailer was written.
class LateFailure : public ::testing::TestWithParam<int> {};

TEST_P(LateFailure, KeepsEveryLineWrittenOverTheOldControlFile) {
  std::string areas;
  for (int area = 1; area <= GetParam(); ++area)
    areas += areaRecord("Area", "C:\\AREA\\", static_cast<std::int16_t>(area));
  const std::string old(2000, 'x');  // longer than the new one of a small board
  const Outcome reference = convertWith(nullptr, "", areas);
  bool read = false;
  const Outcome outcome = convertWith(
      [&](const std::string& call) {
        if (call.rfind("read", 0) == 0) read = true;
        return read && call == "close" ? ErrorClass::deviceError : ErrorClass::none;
      },
      "", areas, &old);
  EXPECT_EQ(outcome.status, kExitFailed);
  EXPECT_NE(outcome.output.find("\r\nDevice I/O error in module KESTREL  at address 000B:0001\r\n"), std::string::npos)
      << outcome.output;
  EXPECT_EQ(outcome.control, reference.control);
  EXPECT_NE(reference.control.find("; End of Conversion\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, LateFailure, ::testing::Values(0, 2, 40),
                         [](const auto& param) { return std::to_string(param.param) + "Areas"; });

// A failure before FILES.RA was read leaves an old control file as it was, and one whose length
// cannot be told counts as old: the report's close writes nothing into it.
TEST(EarlyFailureOverAnOldControlFile, OfUnknownLengthItIsKept) {
  const std::string old = ";\r\n; the last good one\r\n";
  const Outcome outcome = convertWith(
      [](const std::string& call) {
        if (call.rfind("open FILES.RA", 0) == 0) return ErrorClass::deviceError;
        return call == "size" ? ErrorClass::deviceError : ErrorClass::none;
      },
      "", boardAreas(), &old);
  EXPECT_EQ(outcome.status, kExitFailed);
  EXPECT_NE(outcome.output.find("Device I/O error in module KESTREL  at address 0008:0001"), std::string::npos)
      << outcome.output;
  EXPECT_NE(std::find(outcome.calls.begin(), outcome.calls.end(), "size"), outcome.calls.end());
  EXPECT_EQ(outcome.control, old);
}

// The scratch file deleted at the end is the one the run opened: when it has gone by then, a file
// whose name differs only in case (temp$$$$) is not taken for it.
TEST(ScratchFile, OnlyTheFileTheRunOpenedIsDeleted) {
  const Outcome outcome = convertWith([](const std::string& call) {
    if (call.rfind("write", 0) == 0 && exists("TEMP$$$$")) {
      std::filesystem::remove("TEMP$$$$");
      testing::writeFile("temp$$$$", "another program's");
    }
    return ErrorClass::none;
  });
  EXPECT_EQ(outcome.status, kExitConverted);
  EXPECT_EQ(outcome.calls.back(), "remove TEMP$$$$");
  EXPECT_EQ(std::count(outcome.calls.begin(), outcome.calls.end(), "remove temp$$$$"), 0);
}

constexpr const char* kPathNotFound = "Path not found";
constexpr const char* kAccessError = "Path/File access error";
constexpr const char* kPermissionDenied = "Permission denied";
constexpr const char* kTooManyFiles = "Too many files";
constexpr const char* kIllegalFunctionCall = "Illegal function call";

INSTANTIATE_TEST_SUITE_P(
    Errors, FaultInjection,
    ::testing::Combine(
        ::testing::Values(std::string(), std::string("/bin/true")),
        ::testing::Values(
            // name, class: record open, create, control file open, read or close, write, interpreter
            ErrorCase{"MissingFile", ErrorClass::missingFile, kPathNotFound, kPathNotFound, kPathNotFound, kAccessError,
                      kAccessError, kIllegalFunctionCall},
            ErrorCase{"MissingPath", ErrorClass::missingPath, kPathNotFound, kPathNotFound, kPathNotFound, kAccessError,
                      kAccessError, kIllegalFunctionCall},
            ErrorCase{"BadName", ErrorClass::badName, "Bad file name", "Bad file name", "Bad file name", kAccessError,
                      kAccessError, kIllegalFunctionCall},
            ErrorCase{"SharingConflict", ErrorClass::sharingConflict, kPermissionDenied, kPermissionDenied,
                      kPermissionDenied, kPermissionDenied, kPermissionDenied, kIllegalFunctionCall},
            ErrorCase{"AccessRefused", ErrorClass::accessRefused, kAccessError, kAccessError, kAccessError,
                      kAccessError, kAccessError, kIllegalFunctionCall},
            ErrorCase{"WriteProtected", ErrorClass::writeProtected, kPermissionDenied, kPermissionDenied,
                      kPermissionDenied, kPermissionDenied, kPermissionDenied, kIllegalFunctionCall},
            ErrorCase{"DiskFull", ErrorClass::diskFull, kTooManyFiles, kTooManyFiles, kTooManyFiles, kAccessError,
                      "Disk full", kIllegalFunctionCall},
            // No free handle is no full directory: only the control file's open calls it "Too many files".
            ErrorCase{"TooManyOpenFiles", ErrorClass::tooManyOpenFiles, kAccessError, kAccessError, kTooManyFiles,
                      kAccessError, kAccessError, kIllegalFunctionCall},
            ErrorCase{"DeviceError", ErrorClass::deviceError, "Device I/O error", "Device I/O error",
                      "Device I/O error", "Device I/O error", "Device I/O error", kIllegalFunctionCall},
            ErrorCase{"NoDevice", ErrorClass::noDevice, "Device unavailable", "Device unavailable",
                      "Device unavailable", "Device unavailable", "Device unavailable", kIllegalFunctionCall},
            ErrorCase{"OutOfMemory", ErrorClass::outOfMemory, kAccessError, kAccessError, kTooManyFiles, kAccessError,
                      kAccessError, "Out of memory"},
            ErrorCase{"ShortWrite", ErrorClass::shortWrite, "", "", "", "", "Disk full", ""})),
    [](const ::testing::TestParamInfo<FaultInjection::ParamType>& param) {
      return std::string(std::get<0>(param.param)[0] == '\0' ? "BuiltInDelete" : "Comspec") + "_" +
             std::get<1>(param.param).name;
    });

}  // namespace
}  // namespace kestrel
