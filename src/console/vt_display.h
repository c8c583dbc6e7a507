// A display on a terminal that takes VT sequences: the renderer's bytes for each frame go to the
// terminal, and when the terminal lost its picture or changed its size the whole picture is sent anew.
// The cursor is hidden while the display is open; closing it gives the terminal back its colours and
// its cursor.
//
// A frame never waits for the terminal: what it does not take now (its output is stopped) is kept and
// sent first the next time, and no new frame is made until it has gone, so that the file work goes on
// and what is kept stays one frame at most. Only waitShown, and the close, wait for the terminal.
#pragma once

#include <cstddef>
#include <string>

#include "console/display.h"
#include "console/render_style.h"
#include "console/renderer.h"
#include "ports/terminal.h"

namespace kestrel {

class VtDisplay final : public Display {
 public:
  VtDisplay(Terminal& terminal, RenderStyle style);
  ~VtDisplay() override;
  VtDisplay(const VtDisplay&) = delete;
  VtDisplay& operator=(const VtDisplay&) = delete;

  bool show(const ScreenModel& model, unsigned bells) override;
  void waitShown() override;
  bool pictureLost() const override { return terminal_.pictureLost(); }

 private:
  // Sends what the terminal has not taken yet; true when nothing is left.
  bool sendUnsent();

  Terminal& terminal_;
  Renderer renderer_;
  std::string out_;       // the bytes made for the terminal
  std::size_t sent_ = 0;  // how many of them it took
  unsigned bells_ = 0;    // not sounded yet, while a frame waits
};

}  // namespace kestrel
