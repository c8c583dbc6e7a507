#include "platform/dos/command_tail.h"

namespace kestrel::dos {

int splitCommandTail(std::string_view tail, std::span<char> text, std::span<char*> words, char* first) {
  if (words.size() < 2 || text.empty()) return 0;
  std::size_t count = 0;
  words[count++] = first;
  std::size_t used = 0;
  bool inWord = false;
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

}  // namespace kestrel::dos
