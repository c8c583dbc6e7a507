// A result holds its value or its failure, never both, and a failure is made only from a real one.
#include "ports/result.h"

#include <string>

#include <gtest/gtest.h>

#include "conversion/run_failure.h"
#include "ports/system_calls.h"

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
  EXPECT_FALSE(RunFailure::ifFailed(Step::closeAreaFile, Result<void>()).failed());
  const RunFailure failed = RunFailure::ifFailed(Step::closeAreaFile, ErrorClass::deviceError);
  EXPECT_TRUE(failed.failed());
  EXPECT_EQ(failed.step(), Step::closeAreaFile);
}

// A native call that failed without saying why (`return errorClassOf(0);`) is still a failure, in every
// build: it would otherwise read as a success holding handle 0, standard input, or let the run go on
// past the step that failed.
TEST(Result, AFailureOfClassNoneIsAFailureAllTheSame) {
  const Result<FileHandle> handle = errorClassOf(0);
  EXPECT_TRUE(handle.failed());
  EXPECT_EQ(handle.error(), ErrorClass::other);
  const Result<void> done = ErrorClass::none;
  EXPECT_TRUE(done.failed());
  EXPECT_EQ(done.error(), ErrorClass::other);
  const RunFailure failure(Step::openAreaFile, ErrorClass::none);
  EXPECT_TRUE(failure.failed());
  EXPECT_EQ(failure.error(), ErrorClass::other);
  EXPECT_TRUE(RunFailure::ifFailed(Step::closeAreaFile, done).failed());
}

}  // namespace
}  // namespace kestrel
