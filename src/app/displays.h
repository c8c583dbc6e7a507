// Which displays the program builds on the system's screen device, and what the screen can show: the
// program's wiring, chosen for each system (displays_posix.cpp for a VT terminal, displays_cells.cpp
// for a screen of cells: the Windows console, DOS's video memory), so that each program holds only the
// displays its devices need (the DOS program no VT code).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/function_ref.h"
#include "console/display.h"
#include "console/render_style.h"
#include "console/terminal_kind.h"
#include "platform/terminal_device.h"

namespace kestrel {

// What the screen can show, from the environment where the environment describes it (TERM, NO_COLOR
// and the locale describe Unix terminals); `variable` gives a variable's value. A screen of cells is
// painted the same whatever the environment says.
TerminalKind readTerminalKind(FunctionRef<std::string(std::string_view)> variable);

// The display that paints on `device`, which it uses until it is closed: the VT display on a terminal
// (in `style`), the cell display on a screen of cells; none without a device.
std::unique_ptr<Display> openDisplay(ScreenDevice& device, RenderStyle style);

}  // namespace kestrel
