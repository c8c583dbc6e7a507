// A result holds its value or its failure, never both, and a failure is made only from a real one.
#include "platform/result.h"

#include <string>

#include <gtest/gtest.h>

#include "conversion/run_failure.h"
#include "platform/system_calls.h"

namespace kestrel {
namespace {

TEST(Result, HoldsItsValueOrItsFailure) {
  const Result<std::string> value = std::string("FLSEARCH.CTL");
  EXPECT_FALSE(value.failed());
  EXPECT_EQ(value.value(), "FLSEARCH.CTL");
  EXPECT_EQ(value.error(), ErrorClass::none);
  const Result<std::string> failure = ErrorClass::missingPath;
  EXPECT_TRUE(failure.failed());
  EXPECT_EQ(failure.error(), ErrorClass::missingPath);
  Result<std::string> copied = failure;
  EXPECT_TRUE(copied.failed());
  copied = value;  // a failure replaced by a value, and the value kept whole
  EXPECT_FALSE(copied.failed());
  EXPECT_EQ(copied.value(), "FLSEARCH.CTL");
}

TEST(RunFailure, IsNoneOnlyWhenTheStepDidNotFail) {
  EXPECT_FALSE(RunFailure().failed());
  EXPECT_FALSE(RunFailure::ifFailed(Step::closeAreaFile, ErrorClass::none).failed());
  const RunFailure failed = RunFailure::ifFailed(Step::closeAreaFile, ErrorClass::deviceError);
  EXPECT_TRUE(failed.failed());
  EXPECT_EQ(failed.step(), Step::closeAreaFile);
}

#ifndef NDEBUG
// A success dressed as a failure (`return errorClassOf(0);`) would read as a success holding handle 0,
// standard input: it is caught where it is made.
TEST(ResultDeathTest, AFailureOfClassNoneIsABrokenInvariant) {
  EXPECT_DEATH((void)Result<FileHandle>(errorClassOf(0)).failed(), "real one");
  EXPECT_DEATH((void)Result<void>(ErrorClass::none).failed(), "real one");
  EXPECT_DEATH((void)RunFailure(Step::openAreaFile, ErrorClass::none).failed(), "real one");
}
#endif

}  // namespace
}  // namespace kestrel
