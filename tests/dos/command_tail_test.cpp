#include "platform/dos/command_tail.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

std::vector<std::string> wordsOf(std::string_view tail, std::size_t room = 64) {
  std::array<char, 128> text{};
  std::vector<char*> words(room);
  char name[] = "KESTREL";
  const int count = splitCommandTail(tail, text, words, name);
  std::vector<std::string> out;
  for (int at = 0; at < count; ++at) out.emplace_back(words[static_cast<std::size_t>(at)]);
  EXPECT_EQ(words[static_cast<std::size_t>(count)], nullptr);
  return out;
}

TEST(CommandTail, SplitsAtBlanksAndTabsAndStopsAtTheCarriageReturn) {
  EXPECT_EQ(wordsOf(" /? "), (std::vector<std::string>{"KESTREL", "/?"}));
  EXPECT_EQ(wordsOf("\t--help  extra\rignored"), (std::vector<std::string>{"KESTREL", "--help", "extra"}));
  EXPECT_EQ(wordsOf(""), (std::vector<std::string>{"KESTREL"}));
  EXPECT_EQ(wordsOf("   "), (std::vector<std::string>{"KESTREL"}));
}

// A tail of 126 single letters, more words than there is room for: the rest is dropped, never written
// past the end.
TEST(CommandTail, WordsBeyondTheRoomAreDropped) {
  std::string tail;
  for (int i = 0; i < 63; ++i) tail += "a ";
  const std::vector<std::string> words = wordsOf(tail, 10);
  EXPECT_EQ(words.size(), 9u);
  const std::string full(126, 'x');
  EXPECT_EQ(wordsOf(full), (std::vector<std::string>{"KESTREL", full}));
}

// The tail a started program gets: a blank before each argument, the length, and CR; the longest that
// fits is 126 bytes, and one byte more is refused.
TEST(CommandTail, IsMadeOfTheArgumentsWithTheirLengthAndCarriageReturn) {
  char tail[kLongestTail + 2];
  const std::string_view words[] = {"/C", "DEL TEMP$$$$"};
  ASSERT_TRUE(makeCommandTail(words, tail));
  EXPECT_EQ(std::string_view(tail, 18), std::string_view("\x10 /C DEL TEMP$$$$\r", 18));
  const std::string longest(kLongestTail - 1, 'x');
  const std::string_view fits[] = {longest};
  ASSERT_TRUE(makeCommandTail(fits, tail));
  EXPECT_EQ(static_cast<unsigned char>(tail[0]), kLongestTail);
  EXPECT_EQ(tail[kLongestTail + 1], '\r');
  const std::string tooLong(kLongestTail, 'x');
  const std::string_view overflows[] = {tooLong};
  EXPECT_FALSE(makeCommandTail(overflows, tail));
  EXPECT_TRUE(makeCommandTail({}, tail));
  EXPECT_EQ(std::string_view(tail, 2), std::string_view("\0\r", 2));
}

}  // namespace
}  // namespace kestrel::dos
