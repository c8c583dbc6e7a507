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

// What a write at a file's end has room for: the rest of its last cluster and the free ones, and where
// DOSBox 0.74 took the next cluster ahead at a boundary, that one too.
TEST(DosErrors, BytesWithRoomAreTheLastClustersRestAndTheFreeOnes) {
  struct Case {
    std::uint32_t length, count, clusterBytes, freeClusters;
    bool aheadTaken;
    std::uint32_t room;
  };
  constexpr Case kCases[] = {
      {0, 512, 512, 1, false, 512},        // an empty file and one free cluster
      {0, 512, 512, 0, false, 0},          // a full disk
      {100, 512, 512, 0, false, 412},      // what is left of the last cluster, then full
      {512, 512, 512, 0, false, 0},        // a full last cluster on a full disk
      {512, 512, 512, 0, true, 512},       // unless the next one was taken ahead
      {0, 512, 512, 0, true, 0},           // an empty file has none ahead
      {1000, 4096, 2048, 1, false, 3096},  // of a 4 KiB piece, what fits
      {1000, 512, 0, 0, false, 512},       // a drive that tells nothing
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.length << " + " << c.count << " with " << c.freeClusters << " free");
    EXPECT_EQ(bytesWithRoom(c.length, c.count, c.clusterBytes, c.freeClusters, c.aheadTaken), c.room);
  }
}

// The room for a whole new file in place of an old one: the old one's clusters count, and a file that
// ends on a cluster boundary needs the one DOSBox 0.74 takes ahead there.
TEST(DosErrors, RoomForAWholeFileCountsTheOldOnesClusters) {
  EXPECT_TRUE(roomForFile(0, 1015, 512, 2));      // an exact fit
  EXPECT_FALSE(roomForFile(0, 1015, 512, 1));     // one cluster short
  EXPECT_TRUE(roomForFile(1536, 2698, 2048, 1));  // the old file's one cluster and one free
  EXPECT_FALSE(roomForFile(0, 1024, 512, 2));     // on a boundary: one more
  EXPECT_TRUE(roomForFile(0, 1024, 512, 3));
  EXPECT_TRUE(roomForFile(5000, 0, 512, 0));  // nothing to write
  EXPECT_TRUE(roomForFile(0, 4096, 0, 0));    // a drive that tells nothing
}

}  // namespace
}  // namespace kestrel::dos
