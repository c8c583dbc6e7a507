/*
 * Splits a DOS command tail into an argv-style list and builds a tail from arguments. The words
 * point into text, which must outlive them.
 */
#include "platform/dos/command_tail.h"

#include <cstring>

namespace kestrel::dos {

int splitCommandTail(std::string_view tail, std::span<char> text, std::span<char*> words, char* first) {
  if (words.size() < 2 || text.empty()) return 0;
  std::size_t count = 0;
  words[count++] = first;
  std::size_t used = 0;
  bool inWord = false;
  // One byte stays free for the last null; each character read stores at most one.
  for (const char c : tail.substr(0, text.size() - 1)) {
    if (c == '\r') break;  // the end of the tail, where the length byte says more
    if (c == ' ' || c == '\t') {
      if (inWord) text[used++] = '\0';
      inWord = false;
      continue;
    }
    if (!inWord) {
      if (count + 1 >= words.size()) break;  // no room for another word and the null after it
      words[count++] = text.data() + used;
    }
    inWord = true;
    text[used++] = c;
  }
  text[used] = '\0';
  words[count] = nullptr;
  return static_cast<int>(count);
}

bool makeCommandTail(std::span<const std::string_view> arguments, std::span<char, kLongestTail + 2> tail) {
  std::size_t used = 0;
  for (const std::string_view argument : arguments) {
    // The length byte and the carriage return lie outside this limit. "a" and "bc" give length 5,
    // then " a bc".
    if (used + 1 + argument.size() > kLongestTail) return false;
    tail[1 + used++] = ' ';
    std::memcpy(tail.data() + 1 + used, argument.data(), argument.size());
    used += argument.size();
  }
  tail[0] = static_cast<char>(used);
  tail[1 + used] = '\r';
  return true;
}

}  // namespace kestrel::dos
