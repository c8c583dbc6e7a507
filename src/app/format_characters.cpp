#include "app/format_characters.h"

#include <cstdint>

namespace kestrel {
namespace {

// From the Unicode Character Database (UnicodeData.txt, Unicode 15): every code point of category
// Cf, and U+2028 and U+2029, as ranges in ascending order. A test checks the table against the
// database that Debian's unicode-data ships.
constexpr std::uint32_t kFormatRanges[][2] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool isFormatCharacter(char32_t point) {
  for (const auto& range : kFormatRanges) {
    if (point < range[0]) return false;
    if (point <= range[1]) return true;
  }
  return false;
}

}  // namespace kestrel
