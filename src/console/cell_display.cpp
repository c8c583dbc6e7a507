#include "console/cell_display.h"

#include <algorithm>

namespace kestrel {

CellDisplay::CellDisplay(CellScreen& screen) : screen_(screen) {
  forget();
  pending_.fill(kUnknownCell);
  screen_.showCursor(false);
}

CellDisplay::~CellDisplay() { screen_.showCursor(true); }

bool CellDisplay::show(ScreenModel& model) {
  const CellWindow window = screen_.window();
  if (window != window_) {
    window_ = window;
    forget();
  }
  const int rows = std::min(window.rows, ScreenModel::kRows);
  const int columns = std::min(window.columns, ScreenModel::kColumns);
  if (const int first = rowsAboveView(model, window.rows); first != first_) {
    first_ = first;
    forget();
  }
  if (model.clears() != clearsSeen_) {
    clearsSeen_ = model.clears();
    blankWindow(model.clearAttribute());
  }
  writeChanged(model, rows, columns);
  if (model.takeBells() > 0) screen_.bell();
  const int cursorRow = model.cursorRow() - first_;
  if (cursorRow <= rows && model.cursorColumn() <= columns) screen_.placeCursor(cursorRow, model.cursorColumn());
  return true;
}

// The whole window, as a clear of the screen blanks it, a row at a time in pieces of a model row.
void CellDisplay::blankWindow(std::uint8_t attribute) {
  const Cell blank{' ', attribute};
  std::fill_n(pending_.begin(), ScreenModel::kColumns, blank);
  for (int row = 1; row <= window_.rows; ++row) {
    for (int left = 1; left <= window_.columns; left += ScreenModel::kColumns) {
      const int right = std::min(window_.columns, left + ScreenModel::kColumns - 1);
      screen_.writeCells({row, left, row, right},
                         std::span(pending_).first(static_cast<std::size_t>(right - left + 1)));
    }
  }
  shown_.fill(blank);
}

void CellDisplay::writeChanged(const ScreenModel& model, int rows, int columns) {
  CellArea changed{rows + 1, columns + 1, 0, 0};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (model.at(row + first_, column) == shownAt(row, column)) continue;
      changed.top = std::min(changed.top, row);
      changed.bottom = std::max(changed.bottom, row);
      changed.left = std::min(changed.left, column);
      changed.right = std::max(changed.right, column);
    }
  }
  if (changed.bottom == 0) return;
  std::size_t next = 0;
  for (int row = changed.top; row <= changed.bottom; ++row) {
    for (int column = changed.left; column <= changed.right; ++column) {
      const Cell& cell = model.at(row + first_, column);
      pending_[next++] = cell;
      shownAt(row, column) = cell;
    }
  }
  screen_.writeCells(changed, std::span(pending_).first(next));
}

}  // namespace kestrel
