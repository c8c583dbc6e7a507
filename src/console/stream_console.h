// The console when standard output is not a screen: the text of every write goes out as plain bytes,
// each line ended with carriage return and line feed, without colours or positions. The text is
// collected and goes out in one write at each flush (the run flushes before the interpreter starts,
// before it waits for a key, and at its end), not a write a line.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/byte_sink.h"
#include "console/text_console.h"

namespace kestrel {

class StreamConsole : public TextConsole {
 public:
  explicit StreamConsole(ByteSink& output)
      : output_(output), pending_(std::make_unique_for_overwrite<char[]>(kExpectedText)), capacity_(kExpectedText) {}
  StreamConsole(const StreamConsole&) = delete;
  StreamConsole& operator=(const StreamConsole&) = delete;
  ~StreamConsole() override { flush(); }

  void clear() override {}
  void setColour(int, int) override {}
  void moveTo(int, int) override {}
  void eraseToEndOfLine() override {}
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void flush() override;

 private:
  // Enough for a whole run of 200 areas, so that the text is not copied as it grows.
  static constexpr std::size_t kExpectedText = 48 * 1024;

  void append(std::string_view text);

  ByteSink& output_;
  // The text not yet sent: a plain buffer, since a run appends to it some thousand short pieces.
  std::unique_ptr<char[]> pending_;
  std::size_t used_ = 0;
  std::size_t capacity_;
};

}  // namespace kestrel
