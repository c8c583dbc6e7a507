// The failure table the manuals and the README are made from (doc/failures.txt) against the program's
// own: every message the report can show, for any step and any class of error, and every step's
// address, stand in it, so that no document leaves one out.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "conversion/failure_messages.h"
#include "conversion/run_failure.h"

namespace kestrel {
namespace {

std::string documentedTable() {
  std::ifstream in(KESTREL_SOURCE_DIR "/doc/failures.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FailureTable, DocumentsEveryMessageAndEveryStep) {
  const std::string table = documentedTable();
  ASSERT_FALSE(table.empty());
  constexpr Step kSteps[] = {
      Step::openScratchFile,  Step::createScratchFile, Step::openControlFile, Step::writeHeader,  Step::openAreaFile,
      Step::createAreaFile,   Step::readArea,          Step::writeArea,       Step::writeTrailer, Step::closeAreaFile,
      Step::closeControlFile, Step::closeScratchFile,  Step::startInterpreter};
  for (const Step step : kSteps) {
    const std::string address(RunFailure(step, ErrorClass::other).location().view());
    SCOPED_TRACE(address);
    EXPECT_NE(table.find("\nstep " + address + " "), std::string::npos) << "the step's address";
    for (int error = 1; error <= static_cast<int>(ErrorClass::other); ++error) {
      const std::string message = failureMessage(step, static_cast<ErrorClass>(error));
      EXPECT_NE(table.find("\nmessage " + message + "\n"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace kestrel
