// What a device shows of the screen model, kept by the device's own cells (at most the model's 25 x
// 80), so that a frame sends only the cells that differ from it: the one shadow that the VT renderer
// and the cell display both paint by. The shadow tells a display what to paint (the runs of cells that
// changed) and takes them as shown; the display only paints.
//
// A device with fewer rows than the model shows the rows up to the cursor's, so that the line being
// written stays in view; the shadow knows which model row each of its rows shows and which change of it
// (see ScreenModel::rowChange), so a frame compares only the rows that may differ: a row whose model
// row is the same and unchanged is skipped, and a view that moved compares its rows cell by cell, but
// sends no more than the cells that differ. A clear of the model is the device's whole clear, once.
#pragma once

#include <array>
#include <cstdint>

#include "console/cell_run.h"
#include "console/screen_model.h"

namespace kestrel {

class ScreenShadow {
 public:
  // Never a model's (its backgrounds are 0-7): a cell that differs from every real one.
  static constexpr Cell kUnknown{0, 0xFF};

  ScreenShadow() { forget(); }

  // The device's picture: the rows and columns it shows of the model, at most the model's.
  void setSize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // From now on nothing is assumed about what the device shows.
  void forget();

  // Starts a frame of `model`: the view follows the cursor, and a clear of the model since the last
  // frame is answered true once, the device to be cleared whole in clearAttribute() (the shadow then
  // holds that blank).
  bool begin(const ScreenModel& model);
  std::uint8_t clearAttribute() const { return clearAttribute_; }
  // The model rows above the view's first row.
  int first() const { return first_; }
  // Tells the display what to paint for `model`: calls `paint(row, left, right)` for each run of the
  // device's cells, in a row (from 1), that differ from the model, left to right and top to bottom,
  // and from then on takes them as shown. Rows whose model row is the same and unchanged since they
  // were shown are not compared at all. The display paints each run from the model (or from shown(),
  // which now holds it) and changes nothing here.
  template <typename Paint>
  void takeChanges(const ScreenModel& model, Paint paint) {
    for (int row = 1; row <= rows_; ++row) {
      const int modelRow = row + first_;
      const std::size_t at = static_cast<std::size_t>(row - 1);
      const std::uint32_t change = model.rowChange(modelRow);
      if (shownRow_[at] == modelRow && shownChange_[at] == change) continue;
      shownRow_[at] = modelRow;
      shownChange_[at] = change;
      const Cell* const first = &model.at(modelRow, 1);
      const Cell* const end = first + columns_;
      const Cell* cell = first;
      Cell* shown = &cells_[at * ScreenModel::kColumns];
      while (cell != end) {
        const Cell* const same = cell;
        cell = firstDifference(cell, end, shown);
        shown += cell - same;
        if (cell == end) break;
        const Cell* const run = cell;
        do {
          *shown++ = *cell++;
        } while (cell != end && !(*cell == *shown));
        paint(row, static_cast<int>(run - first) + 1, static_cast<int>(cell - first));
      }
    }
  }
  // Where the device shows the model's cursor, row and column from 1, or false where its view holds
  // no such place (a cursor past the device's last column): the one rule by which both displays put
  // the device's cursor.
  bool cursorInView(const ScreenModel& model, int& row, int& column) const {
    row = model.cursorRow() - first_;
    column = model.cursorColumn();
    return row >= 1 && row <= rows_ && column <= columns_;
  }
  // What the device shows at `row` and `column`, from 1, and after it the rest of that row and the
  // rows below, ScreenModel::kColumns cells apart.
  const Cell& shown(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
  }

 private:
  std::array<Cell, ScreenModel::kRows * ScreenModel::kColumns> cells_;
  std::array<int, ScreenModel::kRows> shownRow_{};               // the model row each device row shows, 0: not known
  std::array<std::uint32_t, ScreenModel::kRows> shownChange_{};  // and that row's change, then
  int rows_ = ScreenModel::kRows;
  int columns_ = ScreenModel::kColumns;
  int first_ = 0;
  unsigned clearsSeen_ = 0;
  std::uint8_t clearAttribute_ = ScreenModel::kStartAttribute;
};

}  // namespace kestrel
