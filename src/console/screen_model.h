// What the text console shows: 80 x 25 cells of a character byte and a colour attribute, a cursor and
// the current attribute. It does no input or output; a display makes a screen show it.
//
// Every row carries the number of its last change, so that a display can tell the rows that changed
// since its last frame from those that did not, and a frame costs what changed, not 2,000 comparisons.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cell_run.h"
#include "ports/cell.h"

namespace kestrel {

class ScreenModel {
 public:
  static constexpr int kRows = kScreenRows;
  static constexpr int kColumns = kScreenColumns;
  static constexpr int kScrollRows = 24;                 // rows 1-24 scroll; row 25 never does
  static constexpr std::uint8_t kStartAttribute = 0x07;  // light grey on black

  ScreenModel() { fillCellRun(cells_.data(), cells_.size(), Cell{' ', kStartAttribute}); }

  void clear();
  void setColour(int foreground, int background);
  void moveTo(int row, int column);
  // Shows each byte's glyph, except the control bytes that act: 07 bell, 09 tab, 0A and 0D line end,
  // 0B home, 0C clear, 1C-1F cursor right, left, up and down. The bytes between two control bytes go
  // into the row a run at a time.
  void write(std::string_view text);
  // Column 1 of the next row, painting nothing; on row 24 the rows 1-24 scroll up by one.
  void lineEnd();
  void eraseToEndOfLine();

  // Rows and columns from 1.
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // The number of the last change to `row`: a row whose number a display saw at its last frame is as
  // that frame showed it. Numbers only grow; a row never changed has 0.
  std::uint32_t rowChange(int row) const { return rowChanges_[static_cast<std::size_t>(row - 1)]; }
  // How often the screen has been cleared, and the attribute of the last clear: a display clears the
  // screen in one go instead of painting 2,000 blanks.
  unsigned clears() const { return clears_; }
  std::uint8_t clearAttribute() const { return clearAttribute_; }
  // The bells sounded since the last call.
  unsigned takeBells();

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void control(std::uint8_t byte);
  void scroll();
  void changed(int row) { rowChanges_[static_cast<std::size_t>(row - 1)] = ++changes_; }
  void changedAll();

  std::array<Cell, kRows * kColumns> cells_;
  std::array<std::uint32_t, kRows> rowChanges_{};
  std::uint32_t changes_ = 0;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t attribute_ = kStartAttribute;
  unsigned clears_ = 0;
  std::uint8_t clearAttribute_ = kStartAttribute;
  unsigned bells_ = 0;
};

}  // namespace kestrel
