#include "ports/code_page_437.h"

#include <gtest/gtest.h>

#include "cp437_reference.h"

namespace kestrel {
namespace {

std::string glyphOf(unsigned char byte) {
  std::string out;
  appendGlyph(out, byte);
  return out;
}

struct GlyphCase {
  unsigned char byte;
  char32_t point;
};

// Known answers, written out: the whole control range and 7F, and a spread of the upper half.
constexpr GlyphCase kKnownGlyphs[] = {
    {0x00, 0x0020},
    {0x01, 0x263A},
    {0x02, 0x263B},
    {0x03, 0x2665},
    {0x04, 0x2666},
    {0x05, 0x2663},
    {0x06, 0x2660},
    {0x07, 0x2022},
    {0x08, 0x25D8},
    {0x09, 0x25CB},
    {0x0A, 0x25D9},
    {0x0B, 0x2642},
    {0x0C, 0x2640},
    {0x0D, 0x266A},
    {0x0E, 0x266B},
    {0x0F, 0x263C},
    {0x10, 0x25BA},
    {0x11, 0x25C4},
    {0x12, 0x2195},
    {0x13, 0x203C},
    {0x14, 0x00B6},
    {0x15, 0x00A7},
    {0x16, 0x25AC},
    {0x17, 0x21A8},
    {0x18, 0x2191},
    {0x19, 0x2193},
    {0x1A, 0x2192},
    {0x1B, 0x2190},
    {0x1C, 0x221F},
    {0x1D, 0x2194},
    {0x1E, 0x25B2},
    {0x1F, 0x25BC},
    {0x7F, 0x2302},
    // Plain ASCII stays itself.
    {0x20, 0x0020},
    {0x41, 0x0041},
    {0x5C, 0x005C},
    {0x7E, 0x007E},
    // Accented letters and currency.
    {0x80, 0x00C7},
    {0x81, 0x00FC},
    {0x82, 0x00E9},
    {0x8E, 0x00C4},
    {0x94, 0x00F6},
    {0x99, 0x00D6},
    {0x9A, 0x00DC},
    {0x9B, 0x00A2},
    {0x9C, 0x00A3},
    {0x9E, 0x20A7},
    {0x9F, 0x0192},
    {0xA4, 0x00F1},
    {0xA8, 0x00BF},
    {0xA9, 0x2310},
    {0xAE, 0x00AB},
    {0xAF, 0x00BB},
    // Shades and box drawing, single, double and mixed.
    {0xB0, 0x2591},
    {0xB1, 0x2592},
    {0xB2, 0x2593},
    {0xB3, 0x2502},
    {0xB4, 0x2524},
    {0xBA, 0x2551},
    {0xBB, 0x2557},
    {0xBF, 0x2510},
    {0xC0, 0x2514},
    {0xC4, 0x2500},
    {0xC5, 0x253C},
    {0xC9, 0x2554},
    {0xCD, 0x2550},
    {0xCE, 0x256C},
    {0xD1, 0x2564},
    {0xD9, 0x2518},
    {0xDA, 0x250C},
    // The block elements.
    {0xDB, 0x2588},
    {0xDC, 0x2584},
    {0xDD, 0x258C},
    {0xDE, 0x2590},
    {0xDF, 0x2580},
    // Greek and mathematics.
    {0xE0, 0x03B1},
    {0xE1, 0x00DF},
    {0xE2, 0x0393},
    {0xE3, 0x03C0},
    {0xE4, 0x03A3},
    {0xE6, 0x00B5},
    {0xEA, 0x03A9},
    {0xEC, 0x221E},
    {0xEF, 0x2229},
    {0xF0, 0x2261},
    {0xF1, 0x00B1},
    {0xF4, 0x2320},
    {0xF6, 0x00F7},
    {0xF8, 0x00B0},
    {0xFB, 0x221A},
    {0xFC, 0x207F},
    {0xFD, 0x00B2},
    {0xFE, 0x25A0},
    {0xFF, 0x00A0},
};

TEST(CodePage437, KnownGlyphs) {
  for (const GlyphCase& known : kKnownGlyphs) {
    SCOPED_TRACE(static_cast<int>(known.byte));
    EXPECT_EQ(glyphOf(known.byte), testing::utf8(known.point));
    EXPECT_EQ(glyphPoint(known.byte), known.point);
  }
}

// Every byte, against the reference: the C library's converter for the upper half.
TEST(CodePage437, EveryByteMatchesTheReference) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(glyphOf(static_cast<unsigned char>(byte)),
              testing::utf8(testing::referenceGlyph(static_cast<std::uint8_t>(byte))));
  }
}

// Where the terminal can show only ASCII, the line-drawing and block bytes B0-DF stand in as the shape
// they draw, from the reference's own glyph: a vertical line as "|", a horizontal one as "-", every
// other line (corners, tees, crossings) as "+", and shades and blocks as "#".
TEST(CodePage437, EveryLineAndBlockByteHasTheStandInOfItsShape) {
  for (int byte = 0xB0; byte <= 0xDF; ++byte) {
    SCOPED_TRACE(byte);
    const char32_t point = testing::referenceGlyph(static_cast<std::uint8_t>(byte));
    const char shape = point == 0x2502 || point == 0x2551   ? '|'
                       : point == 0x2500 || point == 0x2550 ? '-'
                       : point >= 0x2580 && point <= 0x259F ? '#'
                       : point >= 0x2500 && point <= 0x257F ? '+'
                                                            : '?';
    ASSERT_NE(shape, '?') << "the reference has no line or block here";
    EXPECT_EQ(asciiStandIn(static_cast<unsigned char>(byte)), shape);
  }
}

}  // namespace
}  // namespace kestrel
