#include "console/terminal_console.h"

namespace kestrel {

TerminalConsole::TerminalConsole(ByteSink& screen, int rows, int columns, ByteSink* redirectedText)
    : screen_(screen) {
  if (redirectedText != nullptr) text_.emplace(*redirectedText);
  renderer_.setTerminalSize(rows, columns);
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
  renderer_.render(model_, out_);
  if (!out_.empty()) screen_.put(out_);
  out_.clear();
  lastPaint_ = std::chrono::steady_clock::now();
}

}  // namespace kestrel
