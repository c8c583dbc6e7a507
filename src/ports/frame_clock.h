// The time a console reads to keep its frames to 25 a second: the platform's clock, or a test's own.
#pragma once

#include <cstdint>

namespace kestrel {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Milliseconds since some moment before the first call; only the differences between calls count.
  virtual std::uint64_t milliseconds() = 0;
};

}  // namespace kestrel
