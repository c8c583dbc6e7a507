// The system's screen device, on which the picture is painted: a terminal that takes VT sequences on
// POSIX systems, the console's cells on Windows. Which display paints on it is the program's wiring.
//
// Opening it makes the device ready and registers what gives it back when a signal ends or stops the
// program (see signals.h); the display that paints on it hides the cursor and shows it again as it was.
// When a stopped program continues the cursor is hidden again and the picture painted anew. The screen
// is not cleared on the way out: the last picture stays.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/cell_screen.h"
#include "console/display.h"
#include "console/function_ref.h"
#include "console/render_style.h"
#include "console/terminal.h"
#include "console/terminal_kind.h"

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

// What the screen can show, from the environment where the environment describes it (TERM, NO_COLOR
// and the locale describe Unix terminals); `variable` gives a variable's value. On DOS the screen is
// always video memory, whatever the environment says.
TerminalKind readTerminalKind(FunctionRef<std::string(std::string_view)> variable);

// The display that paints on `device`, which it uses until it is closed: the VT display on a terminal
// (in `style`), the cell display on a screen of cells; none without a device. Each system builds only
// the displays its devices need.
std::unique_ptr<Display> openDisplay(ScreenDevice& device, RenderStyle style);

}  // namespace kestrel
