// The program's arguments from its command tail (PSP:80h): a length byte, the bytes, a carriage return.
// DOS gives the tail as the user typed it after the program's name; the words are split at blanks and
// tabs, with no quoting, as DOS programs have always split them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kestrel::dos {

// Splits `tail` (the bytes after the length byte, as many as it says, at most 126) into words, each
// ended by a NUL in `text`, which needs tail.size() + 1 bytes. `words` gets a pointer to each, after
// `first` (argv[0], the program's name), and a null after the last; words that find no room in it are
// dropped. Gives the count of words, `first` included.
int splitCommandTail(std::string_view tail, std::span<char> text, std::span<char*> words, char* first);

}  // namespace kestrel::dos
