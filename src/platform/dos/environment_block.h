// A DOS environment block, searched where it stands: "NAME=value" entries, each ended by a NUL, and an
// empty entry after the last. The block lies outside the program's data (its segment is in the PSP),
// so it is read a byte at a time through `byteAt`, and nothing of it is copied but the value found:
// an environment of any size DOS allows (32 KiB), with variables of any length, costs no memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel::dos {

// Where a value stands in the block.
struct BlockSpan {
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
};

// The value of the variable `name` in the block of `size` bytes that `byteAt(offset)` reads, matched
// byte for byte against the part of each entry before its first "=", as every system's environment is.
template <typename ByteAt>
std::optional<BlockSpan> findVariable(ByteAt byteAt, std::uint16_t size, std::string_view name) {
  // The part before an entry's first "=" holds none, so a name with one names no variable (entryValue's
  // rule): "A=B" is not found in the entry "A=B=C", whose variable is A.
  if (name.find('=') != std::string_view::npos) return std::nullopt;
  std::uint16_t entry = 0;
  while (entry < size && byteAt(entry) != '\0') {
    // Match the name, then "=", then take the value up to the entry's NUL.
    std::uint16_t at = entry;
    std::size_t matched = 0;
    while (at < size && matched < name.size() && byteAt(at) == static_cast<std::uint8_t>(name[matched])) {
      ++at;
      ++matched;
    }
    const bool found = matched == name.size() && at < size && byteAt(at) == '=';
    if (found) ++at;
    const std::uint16_t value = at;
    while (at < size && byteAt(at) != '\0') ++at;
    if (found) return BlockSpan{value, static_cast<std::uint16_t>(at - value)};
    entry = static_cast<std::uint16_t>(at + 1);
  }
  return std::nullopt;
}

}  // namespace kestrel::dos
