#include "app/format_characters.h"

#include <cstdint>

namespace kestrel {
namespace {

// From the Unicode Character Database (UnicodeData.txt, Unicode 15): every code point of category
// Cf, and U+2028 and U+2029, as ranges in ascending order, each its first code point shifted left by
// eight bits and the count of the others after it (at most 95). A test checks the table against the
// database that Debian's unicode-data ships.
constexpr std::uint32_t range(std::uint32_t first, std::uint32_t last) { return first << 8 | (last - first); }

constexpr std::uint32_t kFormatRanges[] = {
    range(0x00AD, 0x00AD),   range(0x0600, 0x0605),   range(0x061C, 0x061C),   range(0x06DD, 0x06DD),
    range(0x070F, 0x070F),   range(0x0890, 0x0891),   range(0x08E2, 0x08E2),   range(0x180E, 0x180E),
    range(0x200B, 0x200F),   range(0x2028, 0x202E),   range(0x2060, 0x2064),   range(0x2066, 0x206F),
    range(0xFEFF, 0xFEFF),   range(0xFFF9, 0xFFFB),   range(0x110BD, 0x110BD), range(0x110CD, 0x110CD),
    range(0x13430, 0x1343F), range(0x1BCA0, 0x1BCA3), range(0x1D173, 0x1D17A), range(0xE0001, 0xE0001),
    range(0xE0020, 0xE007F),
};

}  // namespace

bool isFormatCharacter(char32_t point) {
  for (const std::uint32_t packed : kFormatRanges) {
    const std::uint32_t first = packed >> 8;
    if (point < first) return false;
    if (point <= first + (packed & 0xFF)) return true;
  }
  return false;
}

}  // namespace kestrel
