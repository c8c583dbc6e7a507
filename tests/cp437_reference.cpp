/*
 * Turns a code page 437 byte into a code point, and a code point into UTF-8, as a yardstick for
 * tests. Bytes from 80 up come from a table that iconv fills once, on first use; lower bytes are
 * answered by hand-written glyphs or as themselves.
 */
#include "cp437_reference.h"

#include <array>
#include <stdexcept>

#include <iconv.h>

namespace kestrel::testing {
namespace {

// 00 shows as a blank on a PC screen; 01-1F and 7F are the PC's pictures, which no converter gives.
constexpr std::array<char32_t, 32> kControlGlyphs = {U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
                                                     U'♂', U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
                                                     U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

std::array<char32_t, 128> convertedHighHalf() {
  std::array<char32_t, 128> points{};
  // Naming the byte order keeps iconv from putting a byte order mark before the character.
  const iconv_t converter = ::iconv_open("UTF-32LE", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no IBM437 converter");
  for (std::size_t byte = 0x80; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (::iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
      throw std::runtime_error("IBM437 converter refused a byte");
    }
    // Lowest byte first: B0 arrives as 91 25 00 00 and gives U+2591.
    points[byte - 0x80] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }
  ::iconv_close(converter);
  return points;
}

}  // namespace

char32_t referenceGlyph(std::uint8_t byte) {
  // Built before the range checks, so even an ASCII byte needs the converter; if it throws, the
  // next call tries again.
  static const std::array<char32_t, 128> high = convertedHighHalf();
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return U'⌂';
  if (byte < 0x80) return byte;
  return high[byte - 0x80u];
}

// Writes at most three bytes, so it holds up to U+FFFF: U+2591 becomes E2 96 91.
std::string utf8(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

}  // namespace kestrel::testing
