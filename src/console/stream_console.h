// The console when standard output is not a screen: the text of every write goes out as plain bytes,
// each line ended with carriage return and line feed, without colours or positions. On a terminal
// that takes no escape sequences (TERM=dumb) the same text goes out with every byte outside
// printable ASCII shown as its code page 437 glyph, so that no byte of FILES.RA acts on the terminal. The text is
// collected in a buffer the owner gives and goes out in one write at each flush (the run flushes
// before the interpreter starts, before it waits for a key, and at its end) or when the buffer is
// full, not a write a line.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "console/byte_sink.h"
#include "console/text_console.h"

namespace kestrel {

class StreamConsole : public TextConsole {
 public:
  // How the bytes of the text go out.
  enum class Bytes { asTheyAre, utf8Glyphs, asciiGlyphs };

  StreamConsole(ByteSink& output, std::span<char> buffer, Bytes bytes = Bytes::asTheyAre)
      : output_(output), buffer_(buffer), bytes_(bytes) {}
  StreamConsole(const StreamConsole&) = delete;
  StreamConsole& operator=(const StreamConsole&) = delete;
  ~StreamConsole() override { flush(); }

  void clear() override {}
  void setColour(int, int) override {}
  void moveTo(int, int) override {}
  void eraseToEndOfLine() override {}
  void frameDone() override {}
  void paintPending() override {}
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void flush() override;

 private:
  void append(std::string_view text);
  // `text` with the bytes outside printable ASCII as their glyphs.
  void appendGlyphs(std::string_view text);

  ByteSink& output_;
  std::span<char> buffer_;  // the text not yet sent: its first used_ bytes
  Bytes bytes_;
  std::size_t used_ = 0;
};

}  // namespace kestrel
