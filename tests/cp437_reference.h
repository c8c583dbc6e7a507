// Code page 437 as the tests know it, apart from the program's own table: the glyphs of the control
// range written out by hand, ASCII as itself, and 80-FF as the C library's IBM437 converter has them.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel::testing {

char32_t referenceGlyph(std::uint8_t byte);
// The UTF-8 bytes of a code point.
std::string utf8(char32_t point);

}  // namespace kestrel::testing
