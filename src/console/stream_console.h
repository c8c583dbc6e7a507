// The console when standard output is not a screen: the text of every write goes out as plain bytes,
// each line ended with carriage return and line feed, without colours or positions. The text is
// collected in a buffer the owner gives and goes out in one write at each flush (the run flushes
// before the interpreter starts, before it waits for a key, and at its end) or when the buffer is
// full, not a write a line.
//
// On a terminal that takes no escape sequences (TERM=dumb) the glyph console sends the same text with
// every byte outside printable ASCII shown as its code page 437 glyph, so that no byte of FILES.RA acts
// on the terminal. It is a class of its own, so that a system that never makes one (DOS, whose screen
// is always video memory) carries none of its code.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "console/text_console.h"
#include "ports/byte_sink.h"

namespace kestrel {

class StreamConsole : public TextConsole {
 public:
  StreamConsole(ByteSink& output, std::span<char> buffer) : output_(output), buffer_(buffer) {}
  StreamConsole(const StreamConsole&) = delete;
  StreamConsole& operator=(const StreamConsole&) = delete;
  ~StreamConsole() override { flush(); }

  void clear() override {}
  void setColour(int, int) override {}
  void moveTo(int, int) override {}
  void eraseToEndOfLine() override {}
  void frameDone() override {}
  void paintPending() override {}
  void write(std::string_view text) override { append(text); }
  void writeLine(std::string_view text) override;
  void flush() override;

 protected:
  void append(std::string_view text);

 private:
  ByteSink& output_;
  std::span<char> buffer_;  // the text not yet sent: its first used_ bytes
  std::size_t used_ = 0;
};

class GlyphStreamConsole final : public StreamConsole {
 public:
  // The glyphs as UTF-8, or as ASCII stand-ins for a terminal that cannot show UTF-8.
  GlyphStreamConsole(ByteSink& output, std::span<char> buffer, bool utf8)
      : StreamConsole(output, buffer), utf8_(utf8) {}

  void write(std::string_view text) override;

 private:
  bool utf8_;
};

}  // namespace kestrel
