#include "app/displays.h"

#include "console/cell_display.h"

namespace kestrel {

// The screen is cells with the PC's colours (the Windows console, video memory): TERM, NO_COLOR and
// the locale describe Unix terminals, and the screen is painted the same whatever they say.
TerminalKind readTerminalKind(FunctionRef<std::string(std::string_view)>) { return {}; }

std::unique_ptr<Display> openDisplay(ScreenDevice& device, RenderStyle) {
  if (!device.cells) return nullptr;
  return std::make_unique<CellDisplay>(*device.cells);
}

}  // namespace kestrel
