#include "console/stream_console.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

void StreamConsole::append(std::string_view text) {
  if (text.size() > capacity_ - used_) {
    const std::size_t capacity = std::max(2 * capacity_, used_ + text.size());
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(grown.get(), pending_.get(), used_);
    pending_ = std::move(grown);
    capacity_ = capacity;
  }
  std::memcpy(pending_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void StreamConsole::write(std::string_view text) { append(text); }

void StreamConsole::writeLine(std::string_view text) {
  append(text);
  append("\r\n");
}

void StreamConsole::flush() {
  if (used_ == 0) return;
  output_.put(std::string_view(pending_.get(), used_));
  used_ = 0;
}

}  // namespace kestrel
