#include "platform/clock.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/tick_clock.h"

namespace kestrel {
namespace {

// The BIOS ticks, 18.2 a second: 55 ms each, near enough for frames of 40 ms (and no division, which
// in 64 bits would need a library the program has not). Counted on past midnight.
class BiosClock final : public FrameClock {
 public:
  std::uint64_t milliseconds() override { return std::uint64_t{ticks_.advance(dos::biosTicks())} * 55; }

 private:
  dos::TickClock ticks_;
};

}  // namespace

FrameClock& platformClock() {
  static BiosClock clock;
  return clock;
}

}  // namespace kestrel
