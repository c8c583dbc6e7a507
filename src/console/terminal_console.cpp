#include "console/terminal_console.h"

namespace kestrel {

TerminalConsole::TerminalConsole(Display& display, ByteSink* redirectedText, std::span<char> textBuffer)
    : display_(display) {
  if (redirectedText != nullptr) text_.emplace(*redirectedText, textBuffer);
  lastPaint_ = std::chrono::steady_clock::now();
}

void TerminalConsole::write(std::string_view text) {
  if (text_) {
    text_->write(text);
  } else {
    model_.write(text);
  }
}

void TerminalConsole::writeLine(std::string_view text) {
  if (text_) {
    text_->writeLine(text);
  } else {
    model_.write(text);
    model_.lineEnd();
  }
  paintWhenDue();
}

void TerminalConsole::flush() {
  if (text_) text_->flush();
  paint();
}

void TerminalConsole::paintWhenDue() {
  if (std::chrono::steady_clock::now() - lastPaint_ >= kFrameInterval) paint();
}

void TerminalConsole::paint() {
  display_.show(model_);
  lastPaint_ = std::chrono::steady_clock::now();
}

}  // namespace kestrel
