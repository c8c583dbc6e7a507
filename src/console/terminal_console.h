// The console painted on a screen: every operation changes the screen model, and the display
// brings what the person sees up to date at most once a frame and whenever the run flushes.
//
// When standard output is redirected, the text of write and writeLine goes there instead, as plain
// lines, while clearing, colours and cursor moves still act on the screen.
#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "console/byte_sink.h"
#include "console/display.h"
#include "console/screen_model.h"
#include "console/stream_console.h"
#include "console/text_console.h"

namespace kestrel {

class TerminalConsole : public TextConsole {
 public:
  // `redirectedText`, when given, takes the text instead of the screen, collected in `textBuffer`.
  TerminalConsole(Display& display, ByteSink* redirectedText, std::span<char> textBuffer);
  ~TerminalConsole() override { flush(); }

  void clear() override { model_.clear(); }
  void setColour(int foreground, int background) override { model_.setColour(foreground, background); }
  void moveTo(int row, int column) override { model_.moveTo(row, column); }
  void eraseToEndOfLine() override { model_.eraseToEndOfLine(); }
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void flush() override;

 private:
  // No screen shows more than this many pictures a second to a person.
  static constexpr std::chrono::milliseconds kFrameInterval{40};

  void paintWhenDue();
  void paint();

  Display& display_;
  std::optional<StreamConsole> text_;
  ScreenModel model_;
  std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace kestrel
