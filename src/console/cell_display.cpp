#include "console/cell_display.h"

#include <algorithm>

namespace kestrel {

CellDisplay::CellDisplay(CellScreen& screen) : screen_(screen) { screen_.showCursor(false); }

CellDisplay::~CellDisplay() { screen_.showCursor(true); }

bool CellDisplay::show(const ScreenModel& model, unsigned bells) {
  const CellWindow window = screen_.window();
  if (window != window_) {  // another size, or the window moved over its buffer: it shows other cells
    window_ = window;
    shadow_.setSize(window.rows, window.columns);
    shadow_.forget();
  }
  if (shadow_.begin(model)) blankWindow(shadow_.clearAttribute());
  writeChanged(model);
  if (bells > 0) screen_.bell();
  const int cursorRow = model.cursorRow() - shadow_.first();
  if (cursorRow <= shadow_.rows() && model.cursorColumn() <= shadow_.columns()) {
    screen_.placeCursor(cursorRow, model.cursorColumn());
  }
  return true;
}

// The whole window, as a clear of the screen blanks it, a row at a time in pieces of a model row.
void CellDisplay::blankWindow(std::uint8_t attribute) {
  std::fill_n(pending_.begin(), ScreenModel::kColumns, Cell{' ', attribute});
  for (int row = 1; row <= window_.rows; ++row) {
    for (int left = 1; left <= window_.columns; left += ScreenModel::kColumns) {
      const int right = std::min(window_.columns, left + ScreenModel::kColumns - 1);
      screen_.writeCells({row, left, row, right},
                         std::span(pending_).first(static_cast<std::size_t>(right - left + 1)));
    }
  }
}

void CellDisplay::writeChanged(const ScreenModel& model) {
  const int columns = shadow_.columns();
  CellArea changed{shadow_.rows() + 1, columns + 1, 0, 0};
  shadow_.paintRowsThatMayDiffer(model, [&](int row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = model.at(row + shadow_.first(), column);
      Cell& shown = shadow_.shown(row, column);
      if (cell == shown) continue;
      shown = cell;
      changed.top = std::min(changed.top, row);
      changed.bottom = std::max(changed.bottom, row);
      changed.left = std::min(changed.left, column);
      changed.right = std::max(changed.right, column);
    }
  });
  if (changed.bottom == 0) return;
  // The rectangle holds the changed cells and others the screen already shows: all are the model's.
  std::size_t next = 0;
  for (int row = changed.top; row <= changed.bottom; ++row) {
    for (int column = changed.left; column <= changed.right; ++column) pending_[next++] = shadow_.shown(row, column);
  }
  screen_.writeCells(changed, std::span(pending_).first(next));
}

}  // namespace kestrel
