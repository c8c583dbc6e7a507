#include "platform/dos/bytes.h"

#include <numeric>
#include <string>

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

// Moves both ways by every distance, overlapping and not: the bytes arrive as they were before.
TEST(DosBytes, MoveKeepsOverlappingBytes) {
  for (int distance = -25; distance <= 25; ++distance) {
    SCOPED_TRACE(distance);
    std::string buffer(80, '\0');
    std::iota(buffer.begin(), buffer.end(), '0');
    const std::string before = buffer;
    char* from = buffer.data() + 30;
    moveBytes(from + distance, from, 20);
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(30 + distance), 20), before.substr(30, 20));
  }
}

TEST(DosBytes, CopyFillCompareFind) {
  char out[8] = {};
  copyBytes(out, "abcdefg", 7);
  EXPECT_STREQ(out, "abcdefg");
  fillBytes(out + 2, '-', 3);
  EXPECT_STREQ(out, "ab---fg");
  EXPECT_EQ(compareBytes("abc", "abd", 3) < 0, true);
  EXPECT_EQ(compareBytes("ab\xff", "ab\x01", 3) > 0, true);  // bytes compare unsigned
  EXPECT_EQ(compareBytes("abc", "abd", 2), 0);
  EXPECT_EQ(findByte(out, '-', 7), out + 2);
  EXPECT_EQ(findByte(out, 'g', 6), nullptr);
}

}  // namespace
}  // namespace kestrel::dos
