#include "console/stream_console.h"

#include <cstring>

namespace kestrel {

void StreamConsole::append(std::string_view text) {
  if (text.size() > buffer_.size() - used_) {
    flush();
    if (text.size() > buffer_.size()) {  // more than the buffer holds at all: it goes out as it is
      output_.put(text);
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void StreamConsole::write(std::string_view text) { append(text); }

void StreamConsole::writeLine(std::string_view text) {
  append(text);
  append("\r\n");
}

void StreamConsole::flush() {
  if (used_ == 0) return;
  output_.put(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

}  // namespace kestrel
