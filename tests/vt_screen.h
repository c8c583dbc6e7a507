// A small interpreter of the VT sequences the renderer sends, applied to an 80 x 25 grid, so that a
// test can check the renderer by what a terminal would show rather than by its exact bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace kestrel::testing {

class VtScreen {
 public:
  VtScreen(int rows = 25, int columns = 80);

  // Applies the bytes; anything it does not understand is recorded in `problems`.
  void apply(std::string_view bytes);

  // The code page 437 byte whose glyph stands in the cell, and the cell's colours as an attribute.
  Cell at(int row, int column) const { return cells_[static_cast<std::size_t>((row - 1) * 80 + column - 1)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  const std::string& problems() const { return problems_; }

 private:
  void sequence(std::string_view parameters, char final);
  void put(std::uint8_t character);

  int rows_, columns_;
  std::array<Cell, 25 * 80> cells_;
  int row_ = 1, column_ = 1;
  bool pendingWrap_ = false;
  int foreground_ = 7, background_ = 0;
  bool cursorVisible_ = true;
  std::string problems_;
};

}  // namespace kestrel::testing
