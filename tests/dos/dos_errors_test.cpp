#include "platform/dos/dos_errors.h"

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

TEST(DosErrors, CriticalErrorAnsweredFailAsksTheExtendedError) {
  int asked = 0;
  const auto extended = [&] {
    ++asked;
    return std::uint16_t{0x15};  // drive not ready
  };
  EXPECT_EQ(classOfFailure(0x53, extended), ErrorClass::notReady);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(classOfFailure(0x05, extended), ErrorClass::accessRefused);
  EXPECT_EQ(asked, 1);  // an answer that says what it was needs no question more
  EXPECT_EQ(classOfFailure(0x00, extended), ErrorClass::other);  // a failure is never "none"
  EXPECT_EQ(classOfFailure(0x53, [] { return std::uint16_t{0x53}; }), ErrorClass::other);
}

struct MissingCase {
  const char* name;
  MissingFacts facts;
  ErrorClass expected;
};

TEST(DosErrors, NotFoundMeansWhatTheNameTells) {
  const MissingCase cases[] = {
      {"no directory", {.creating = true}, ErrorClass::missingPath},
      {"a missing file to open", {.directoryThere = true}, ErrorClass::missingFile},
      {"a file there that cannot be opened", {.directoryThere = true, .fileThere = true}, ErrorClass::accessRefused},
      {"a full disk",
       {.creating = true, .directoryThere = true, .diskFull = true, .inRoot = true},
       ErrorClass::diskFull},
      {"a full root directory", {.creating = true, .directoryThere = true, .inRoot = true}, ErrorClass::noRoomForEntry},
      {"a folder that refuses writes", {.creating = true, .directoryThere = true}, ErrorClass::accessRefused},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classOfMissing(c.facts), c.expected);
  }
}

// The clusters a write needs beyond those the file has: none within its last cluster, one for each
// cluster boundary it crosses.
TEST(DosErrors, ClustersNeededAreThoseTheWriteStartsAnew) {
  struct Case {
    std::uint32_t length, count, clusterBytes, needed;
  };
  constexpr Case kCases[] = {
      {0, 512, 512, 1},    // an empty file takes its first cluster
      {0, 1, 2048, 1},     // even for one byte
      {512, 512, 512, 1},  // a full last cluster: the next write takes a new one
      {100, 412, 512, 0},  // fills the last cluster exactly
      {100, 413, 512, 1},  // one byte past it
      {0, 4096, 512, 8},   // several at once
      {1000, 512, 0, 0},   // a drive that tells no size: nothing to ask
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.length << " + " << c.count << " in clusters of " << c.clusterBytes);
    EXPECT_EQ(clustersNeeded(c.length, c.count, c.clusterBytes), c.needed);
  }
}

}  // namespace
}  // namespace kestrel::dos
