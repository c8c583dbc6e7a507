// Somewhere bytes go, exactly as given: standard output, or the terminal the screen is painted on.
#pragma once

#include <string_view>

namespace kestrel {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void put(std::string_view bytes) = 0;
};

}  // namespace kestrel
