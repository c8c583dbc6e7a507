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

}  // namespace
}  // namespace kestrel::dos
