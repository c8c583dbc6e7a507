// The program's standard input and output, as the console and the failure report use them.
#pragma once

#include <string_view>

namespace kestrel {

// Somewhere bytes go, exactly as given.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void put(std::string_view bytes) = 0;
};

// Standard output as plain bytes. A write it cannot make (a full disk, a closed pipe) is dropped: the
// conversion goes on and its files are finished either way.
ByteSink& standardOutput();

bool standardInputIsTerminal();
bool standardOutputIsTerminal();

}  // namespace kestrel
