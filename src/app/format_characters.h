// The characters of Unicode that a message must not print raw although they are valid UTF-8: the
// format characters (general category Cf: the marks and overrides of writing direction, zero-width
// characters, the soft hyphen, the byte-order mark, the tag characters and the rest) and the line and
// paragraph separators U+2028 and U+2029. Each is invisible or changes how the text around it shows,
// so that a name holding one could read as another on the terminal.
#pragma once

namespace kestrel {

bool isFormatCharacter(char32_t point);

}  // namespace kestrel
