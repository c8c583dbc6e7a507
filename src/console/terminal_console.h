// The console painted on a screen: every operation changes the screen model, and the display
// brings what the person sees up to date where the run says the picture is whole (at most once a
// frame, by the frame clock), before a step that may block, and whenever the run flushes. Only the
// flush waits for a screen that takes nothing now; every other frame goes as far as it is taken.
//
// When standard output is redirected, the text of write and writeLine goes there instead, as plain
// lines, while clearing, colours and cursor moves still act on the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "console/display.h"
#include "console/screen_model.h"
#include "console/stream_console.h"
#include "console/text_console.h"
#include "ports/byte_sink.h"
#include "ports/frame_clock.h"

namespace kestrel {

class TerminalConsole : public TextConsole {
 public:
  // No screen shows more than 25 pictures a second to a person: one every 40 milliseconds.
  static constexpr std::uint64_t kFrameInterval = 40;

  // `redirectedText`, when given, takes the text instead of the screen, collected in `textBuffer`.
  TerminalConsole(Display& display, FrameClock& clock, ByteSink* redirectedText, std::span<char> textBuffer);
  ~TerminalConsole() override { flush(); }

  void clear() override {
    model_.clear();
    changed_ = true;
  }
  void setColour(int foreground, int background) override { model_.setColour(foreground, background); }
  void moveTo(int row, int column) override {
    model_.moveTo(row, column);
    changed_ = true;
  }
  void eraseToEndOfLine() override {
    model_.eraseToEndOfLine();
    changed_ = true;
  }
  void write(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void frameDone() override;
  void paintPending() override;
  void flush() override;

 private:
  void paint();

  Display& display_;
  FrameClock& clock_;
  std::optional<StreamConsole> text_;
  ScreenModel model_;
  bool changed_ = false;                    // since the last frame, or not yet taken by the screen
  std::optional<std::uint64_t> lastPaint_;  // none yet: the first frame is due at once
};

}  // namespace kestrel
