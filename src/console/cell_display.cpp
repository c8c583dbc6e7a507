#include "console/cell_display.h"

#include <algorithm>
#include <array>

#include "console/cell_run.h"

namespace kestrel {

CellDisplay::CellDisplay(CellScreen& screen) : screen_(screen) { screen_.showCursor(false); }

CellDisplay::~CellDisplay() { screen_.showCursor(true); }

bool CellDisplay::show(const ScreenModel& model, unsigned bells) {
  const CellWindow window = screen_.window();
  // Another size, or the window moved over its buffer, or the device lost its cells: it shows others.
  if (screen_.takePictureLost() || window != window_) {
    window_ = window;
    shadow_.setSize(window.rows, window.columns);
    shadow_.forget();
  }
  if (shadow_.begin(model)) blankWindow(shadow_.clearAttribute());
  writeChanged(model);
  if (bells > 0) screen_.bell();
  int cursorRow = 0;
  int cursorColumn = 0;
  if (shadow_.cursorInView(model, cursorRow, cursorColumn)) screen_.placeCursor(cursorRow, cursorColumn);
  return true;
}

// The whole window, as a clear of the screen blanks it: one blank model row written into every row, in
// pieces of a model row's width.
void CellDisplay::blankWindow(std::uint8_t attribute) {
  std::array<Cell, ScreenModel::kColumns> blank;
  fillCellRun(blank.data(), blank.size(), Cell{' ', attribute});
  for (int left = 1; left <= window_.columns; left += ScreenModel::kColumns) {
    const int right = std::min(window_.columns, left + ScreenModel::kColumns - 1);
    screen_.writeCells({1, left, window_.rows, right}, blank.data(), 0);
  }
}

void CellDisplay::writeChanged(const ScreenModel& model) {
  CellArea changed{shadow_.rows() + 1, shadow_.columns() + 1, 0, 0};
  shadow_.takeChanges(model, [&](int row, int left, int right) {
    changed.top = std::min(changed.top, row);
    changed.bottom = row;
    changed.left = std::min(changed.left, left);
    changed.right = std::max(changed.right, right);
  });
  if (changed.bottom == 0) return;
  // The rectangle holds the changed cells and others the screen already shows, all as the shadow now
  // has them: written straight from it.
  screen_.writeCells(changed, &shadow_.shown(changed.top, changed.left), ScreenModel::kColumns);
}

}  // namespace kestrel
