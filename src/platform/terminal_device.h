// The system's screen device, on which the picture is painted: a terminal on POSIX systems, the
// console's cells on Windows.
//
// Opening it hides the cursor; closing it gives the cursor back as it was (and, on a terminal, resets
// the colours), and so does any signal that ends or stops the program (see signals.h); when a stopped
// program continues the cursor is hidden again and the picture painted anew. The screen is not
// cleared on the way out: the last picture stays. A PC screen's display page has no counterpart here,
// so only the cursor and colours are given back.
#pragma once

#include <memory>

#include "console/display.h"
#include "console/renderer.h"

namespace kestrel {

// On standard output when it is a terminal, otherwise on the controlling terminal (the console,
// CONOUT$, on Windows); null when there is none (a job run by cron, say). `style` says what a terminal
// can show; the console's cells show every colour and glyph.
std::unique_ptr<Display> openDisplay(bool standardOutputIsTerminal, RenderStyle style);

}  // namespace kestrel
