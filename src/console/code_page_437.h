#pragma once

#include <string>

namespace kestrel {

// Appends the UTF-8 form of the code page 437 glyph of `byte`. Every byte has a visible glyph here,
// the control range included (01 is a smiling face, 1B a left arrow), so no byte of text ever reaches
// a terminal as a control character; 00 shows as a blank, as on a PC screen.
void appendGlyph(std::string& out, unsigned char byte);

}  // namespace kestrel
