// The BIOS tick count (0040:006C, 18.2 ticks a second) as a count that only grows: the BIOS sets it
// back to 0 at midnight, which would make a run that passes midnight wait a day for its next frame.
// Plain logic, tested on this machine; the DOS program reads the count with interrupts off.
#pragma once

#include <cstdint>

namespace kestrel::dos {

class TickClock {
 public:
  // The BIOS's ticks in a day: it starts again from 0 after these.
  static constexpr std::uint32_t kTicksPerDay = 0x1800B0;

  // The ticks since the first reading, from the BIOS count `reading`: a reading below the last one
  // means the count went past midnight.
  std::uint32_t advance(std::uint32_t reading) {
    if (started_ && reading < last_) pastDays_ += kTicksPerDay;
    if (!started_) first_ = reading;
    started_ = true;
    last_ = reading;
    return pastDays_ + reading - first_;
  }

 private:
  bool started_ = false;
  std::uint32_t first_ = 0;
  std::uint32_t last_ = 0;
  std::uint32_t pastDays_ = 0;  // the ticks of the days already past midnight
};

}  // namespace kestrel::dos
