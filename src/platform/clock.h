// The system's clock, as the console's frames read it (see console/frame_clock.h).
#pragma once

#include "ports/frame_clock.h"

namespace kestrel {

FrameClock& platformClock();

}  // namespace kestrel
