#include "platform/dos/tick_clock.h"

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

TEST(TickClock, CountsOnPastMidnight) {
  TickClock clock;
  const std::uint32_t late = TickClock::kTicksPerDay - 3;
  EXPECT_EQ(clock.advance(late), 0u);
  EXPECT_EQ(clock.advance(late + 2), 2u);
  EXPECT_EQ(clock.advance(1), 4u);  // the BIOS began the day again at 0
  EXPECT_EQ(clock.advance(5), 8u);
  EXPECT_EQ(clock.advance(5), 8u);
}

}  // namespace
}  // namespace kestrel::dos
