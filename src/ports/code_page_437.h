#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

// The UTF-8 form of the code page 437 glyph of `byte`, in `out`; gives its length, 1 to 3.
std::size_t utf8Glyph(unsigned char byte, char (&out)[3]);

// Appends the UTF-8 form of the code page 437 glyph of `byte`. Every byte has a visible glyph here,
// the control range included (01 is a smiling face, 1B a left arrow), so no byte of text ever reaches
// a terminal as a control character; 00 shows as a blank, as on a PC screen.
void appendGlyph(std::string& out, unsigned char byte);

// The Unicode code point of that glyph; every one lies in the Basic Multilingual Plane.
char16_t glyphPoint(unsigned char byte);

// A readable ASCII character for the glyph of `byte`, for a terminal that cannot show UTF-8: ASCII as
// itself, "+", "-" and "|" for box drawing, "#" for shades and blocks, "?" otherwise.
char asciiStandIn(unsigned char byte);

}  // namespace kestrel
