/*
 * Collects console text in the owner's buffer and hands it to the sink when more text does not fit
 * or on a flush; the glyph variant translates bytes first.
 */
#include "console/stream_console.h"

#include <cstring>

#include "ports/code_page_437.h"

namespace kestrel {

using namespace std::string_view_literals;

void StreamConsole::append(std::string_view text) {
  // used_ never exceeds the buffer's size, so the subtraction cannot wrap. Flushing first keeps
  // older text ahead of newer.
  if (text.size() > buffer_.size() - used_) {
    flush();
    if (text.size() > buffer_.size()) {  // more than the buffer holds at all: it goes out as it is
      output_.put(text);
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void GlyphStreamConsole::write(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      append(std::string_view(&c, 1));
    } else if (!utf8_) {
      const char standIn = asciiStandIn(byte);
      append(std::string_view(&standIn, 1));
    } else {
      char glyph[3];
      append(std::string_view(glyph, utf8Glyph(byte, glyph)));
    }
  }
}

void StreamConsole::writeLine(std::string_view text) {
  write(text);
  // Goes through append because write, in the glyph console, would turn both bytes into glyphs.
  append("\r\n"sv);
}

void StreamConsole::flush() {
  if (used_ == 0) return;
  output_.put(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

}  // namespace kestrel
