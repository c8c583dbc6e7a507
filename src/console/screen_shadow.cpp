/*
 * Decides how much of its picture the shadow may still trust. A new size or a forget marks all
 * cells unknown, while a model clear leaves known blanks, as the device is then cleared whole.
 * begin must run before takeChanges, which reads the view offset set here.
 */
#include "console/screen_shadow.h"

#include <algorithm>

#include "console/cell_run.h"

namespace kestrel {

void ScreenShadow::setSize(int rows, int columns) {
  rows = std::clamp(rows, 0, ScreenModel::kRows);
  columns = std::clamp(columns, 0, ScreenModel::kColumns);
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  forget();
}

void ScreenShadow::forget() {
  fillCellRun(cells_.data(), cells_.size(), kUnknown);
  // No model row has number 0, so the next takeChanges compares every row.
  shownRow_.fill(0);
}

bool ScreenShadow::begin(const ScreenModel& model) {
  // With 10 device rows and the cursor on row 25 this is 15, so rows 16-25 show; on row 8 it is 0.
  first_ = std::max(0, model.cursorRow() - rows_);
  if (model.clears() == clearsSeen_) return false;
  clearsSeen_ = model.clears();
  clearAttribute_ = model.clearAttribute();
  fillCellRun(cells_.data(), cells_.size(), Cell{' ', clearAttribute_});
  shownRow_.fill(0);  // blank, which the model's rows are not all
  return true;
}

}  // namespace kestrel
