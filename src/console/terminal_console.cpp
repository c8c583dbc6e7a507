#include "console/terminal_console.h"

namespace kestrel {

TerminalConsole::TerminalConsole(Terminal& terminal, ByteSink* redirectedText, RenderStyle style)
    : terminal_(terminal), renderer_(style) {
  if (redirectedText != nullptr) text_.emplace(*redirectedText);
  renderer_.setTerminalSize(terminal.rows(), terminal.columns());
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
  if (terminal_.takeRepaint()) {
    renderer_.setTerminalSize(terminal_.rows(), terminal_.columns());
    renderer_.forget();
  }
  renderer_.render(model_, out_);
  if (!out_.empty()) terminal_.put(out_);
  out_.clear();
  lastPaint_ = std::chrono::steady_clock::now();
}

}  // namespace kestrel
