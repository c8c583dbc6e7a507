// The command tail (PSP:80h): a length byte, the bytes, a carriage return. DOS gives a program's tail
// as the user typed it after the program's name, and the words are split at blanks and tabs, with no
// quoting, as DOS programs have always split them; a program started is given the tail made here.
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

// The longest command tail DOS passes: 126 bytes between its length byte and its carriage return.
inline constexpr std::size_t kLongestTail = 126;

// Makes the command tail of `arguments` in `tail`, as a program started with them gets it: a length
// byte, a blank before each argument, and a carriage return (" /C DEL TEMP$$$$"). False, and nothing
// usable in `tail`, when they do not fit in kLongestTail bytes.
bool makeCommandTail(std::span<const std::string_view> arguments, std::span<char, kLongestTail + 2> tail);

}  // namespace kestrel::dos
