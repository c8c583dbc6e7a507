/*
 * Routes text either to the redirected stream or into the screen model, and decides when the model
 * is painted. changed_ ties the two halves together: writes set it, and a paint clears it only
 * when the display took the whole frame.
 */
#include "console/terminal_console.h"

namespace kestrel {

TerminalConsole::TerminalConsole(Display& display, FrameClock& clock, ByteSink* redirectedText,
                                 std::span<char> textBuffer)
    : display_(display), clock_(clock) {
  if (redirectedText != nullptr) text_.emplace(*redirectedText, textBuffer);
}

void TerminalConsole::write(std::string_view text) {
  if (text_) {
    text_->write(text);
  } else {
    model_.write(text);
    changed_ = true;
  }
}

void TerminalConsole::writeLine(std::string_view text) {
  if (text_) {
    text_->writeLine(text);
  } else {
    model_.write(text);
    model_.lineEnd();
    changed_ = true;
  }
}

void TerminalConsole::frameDone() {
  // After a paint at 1000 ms, a call at 1030 leaves the change pending and one at 1040 paints it.
  if (changed_ && (!lastPaint_ || clock_.milliseconds() - *lastPaint_ >= kFrameInterval)) paint();
}

void TerminalConsole::paintPending() {
  if (changed_ || display_.pictureLost()) paint();
}

void TerminalConsole::flush() {
  if (text_) text_->flush();
  // The one place that waits for the screen: the run flushes when its files are done.
  paint();
  while (changed_) {
    display_.waitShown();
    paint();
  }
}

void TerminalConsole::paint() {
  // On false the change stays pending, so a later call tries again. The bells leave the model
  // either way, so the display has to keep those it has not sounded.
  changed_ = !display_.show(model_, model_.takeBells());
  lastPaint_ = clock_.milliseconds();
}

}  // namespace kestrel
