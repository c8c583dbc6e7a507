// A display on a screen of cells (the Windows console, the PC's video memory): the model's cells are
// the screen's own, so each frame writes the rectangle that holds the cells changed since the last
// one, as they are.
//
// The display remembers what the screen shows. A window with fewer rows than the picture shows the
// rows up to the cursor's, so that the line being written stays in view; a window larger than the
// picture shows it at its top left, and a clear blanks the whole window. The cursor is hidden while
// the display is open and shown again in its old shape when it closes.
#pragma once

#include <array>

#include "console/cell_screen.h"
#include "console/display.h"

namespace kestrel {

class CellDisplay final : public Display {
 public:
  explicit CellDisplay(CellScreen& screen);
  ~CellDisplay() override;
  CellDisplay(const CellDisplay&) = delete;
  CellDisplay& operator=(const CellDisplay&) = delete;

  bool show(ScreenModel& model) override;

 private:
  static constexpr int kCells = ScreenModel::kRows * ScreenModel::kColumns;

  void forget() { shown_.fill(kUnknownCell); }
  void blankWindow(std::uint8_t attribute);
  void writeChanged(const ScreenModel& model, int rows, int columns);
  Cell& shownAt(int row, int column) {
    return shown_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
  }

  CellScreen& screen_;
  CellWindow window_;
  std::array<Cell, kCells> shown_;    // by window row and column
  std::array<Cell, kCells> pending_;  // the cells of the rectangle being written
  unsigned clearsSeen_ = 0;
  int first_ = 0;  // the model rows above the window's first row
};

}  // namespace kestrel
