/*
 * Builds the VT display when the device holds a terminal, and passes the variable lookup on to
 * terminalKind.
 */
#include "app/displays.h"

#include "console/vt_display.h"

namespace kestrel {

TerminalKind readTerminalKind(FunctionRef<std::string(std::string_view)> variable) { return terminalKind(variable); }

std::unique_ptr<Display> openDisplay(ScreenDevice& device, RenderStyle style) {
  if (!device.terminal) return nullptr;
  return std::make_unique<VtDisplay>(*device.terminal, style);
}

}  // namespace kestrel
