#include "console/stream_console.h"

namespace kestrel {

void StreamConsole::write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= kBufferSize) flush();
}

void StreamConsole::writeLine(std::string_view text) {
  pending_.append(text);
  write("\r\n");
}

void StreamConsole::flush() {
  if (pending_.empty()) return;
  output_.put(pending_);
  pending_.clear();
}

}  // namespace kestrel
