// The system's screen device, on which the picture is painted: a terminal that takes VT sequences on
// POSIX systems, the console's cells on Windows, video memory on DOS. Which display paints on it is
// the program's wiring (app/displays.h).
//
// Opening it makes the device ready and registers what gives it back when a signal ends or stops the
// program (see signals.h); the display that paints on it hides the cursor and shows it again as it was.
// When a stopped program continues the cursor is hidden again and the picture painted anew. The screen
// is not cleared on the way out: the last picture stays.
#pragma once

#include <memory>

#include "ports/cell_screen.h"
#include "ports/terminal.h"

namespace kestrel {

// At most one of the two is set; neither when there is no screen (a job run by cron, say).
struct ScreenDevice {
  std::unique_ptr<Terminal> terminal;
  std::unique_ptr<CellScreen> cells;
};

// On standard output when it is a terminal, otherwise on the controlling terminal (the console,
// CONOUT$, on Windows). A terminal is opened anew, never waits when it is written (its output stopped)
// and neither does giving it back on the signal path.
ScreenDevice openScreenDevice(bool standardOutputIsTerminal);

}  // namespace kestrel
