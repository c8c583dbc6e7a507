// The system's terminal device, on which the screen is painted.
//
// Opening it hides the cursor; closing it resets the colours and shows the cursor again, and so does
// any signal that ends or stops the program (see signals.h); when a stopped program continues the
// cursor is hidden again and the picture painted anew. The screen is not cleared on the way out: the
// last picture stays. A PC screen's display page has no counterpart on these terminals, so only the
// cursor and colours are given back.
#pragma once

#include <memory>

#include "console/terminal.h"

namespace kestrel {

// Standard output when it is a terminal, otherwise the controlling terminal; null when there is none
// (a job run by cron, say).
std::unique_ptr<Terminal> openTerminal(bool standardOutputIsTerminal);

}  // namespace kestrel
