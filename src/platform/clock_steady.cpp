/*
 * Counts milliseconds on a clock that setting the system's time does not move; its starting point
 * is unspecified, so only differences between readings mean anything.
 */
#include "platform/clock.h"

#include <chrono>

namespace kestrel {
namespace {

class SteadyClock final : public FrameClock {
 public:
  std::uint64_t milliseconds() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
};

}  // namespace

FrameClock& platformClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace kestrel
