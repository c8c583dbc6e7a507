// A display on a screen of cells (the Windows console, the PC's video memory): the model's cells are
// the screen's own, so each frame writes the rectangle that holds the cells changed since the last
// one, as they are, by the screen shadow (see screen_shadow.h).
//
// A window with fewer rows than the picture shows the rows up to the cursor's, so that the line being
// written stays in view; a window larger than the picture shows it at its top left, and a clear blanks
// the whole window. The cursor is hidden while the display is open and shown again in its old shape
// when it closes.
#pragma once

#include "console/display.h"
#include "console/screen_shadow.h"
#include "ports/cell_screen.h"

namespace kestrel {

class CellDisplay final : public Display {
 public:
  explicit CellDisplay(CellScreen& screen);
  ~CellDisplay() override;
  CellDisplay(const CellDisplay&) = delete;
  CellDisplay& operator=(const CellDisplay&) = delete;

  bool show(const ScreenModel& model, unsigned bells) override;
  bool pictureLost() const override { return screen_.pictureLost(); }

 private:
  void blankWindow(std::uint8_t attribute);
  void writeChanged(const ScreenModel& model);

  CellScreen& screen_;
  CellWindow window_;
  ScreenShadow shadow_;
};

}  // namespace kestrel
