// A display on a terminal that takes VT sequences: the renderer's bytes for each frame go to the
// terminal, and when the terminal lost its picture or changed its size the whole picture is sent anew.
// The cursor is hidden while the display is open; closing it gives the terminal back its colours and
// its cursor.
#pragma once

#include <string>

#include "console/display.h"
#include "console/renderer.h"
#include "console/terminal.h"

namespace kestrel {

class VtDisplay final : public Display {
 public:
  VtDisplay(Terminal& terminal, RenderStyle style) : terminal_(terminal), renderer_(style) {
    renderer_.setTerminalSize(terminal.rows(), terminal.columns());
    terminal_.put(Renderer::kHideCursor);
  }
  ~VtDisplay() override { terminal_.put(Renderer::kGiveBack); }
  VtDisplay(const VtDisplay&) = delete;
  VtDisplay& operator=(const VtDisplay&) = delete;

  void show(ScreenModel& model) override;
  bool stale() const override { return terminal_.repaintWanted(); }

 private:
  Terminal& terminal_;
  Renderer renderer_;
  std::string out_;
};

}  // namespace kestrel
