// The console when standard output is not a screen: the text of every write goes out as plain bytes,
// each line ended with carriage return and line feed, without colours or positions.
#pragma once

#include <string>
#include <string_view>

#include "console/byte_sink.h"
#include "console/text_console.h"

namespace kestrel {

class StreamConsole : public TextConsole {
 public:
  explicit StreamConsole(ByteSink& output) : output_(output) {}
  ~StreamConsole() override { flush(); }

  void clear() override {}
  void setColour(int, int) override {}
  void moveTo(int, int) override {}
  void eraseToEndOfLine() override {}
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void flush() override;

 private:
  static constexpr std::size_t kBufferSize = 4096;

  ByteSink& output_;
  std::string pending_;
};

}  // namespace kestrel
