// What the text console shows: 80 x 25 cells of a character byte and a colour attribute, a cursor and
// the current attribute. It does no input or output; the renderer makes a terminal show it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrel {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;

  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;                 // rows 1-24 scroll; row 25 never does
  static constexpr std::uint8_t kStartAttribute = 0x07;  // light grey on black

  ScreenModel() { cells_.fill(Cell{' ', kStartAttribute}); }

  void clear();
  void setColour(int foreground, int background);
  void moveTo(int row, int column);
  // Shows each byte's glyph, except the control bytes that act: 07 bell, 09 tab, 0A and 0D line end,
  // 0B home, 0C clear, 1C-1F cursor right, left, up and down.
  void write(std::string_view text);
  // Column 1 of the next row, painting nothing; on row 24 the rows 1-24 scroll up by one.
  void lineEnd();
  void eraseToEndOfLine();

  // Rows and columns from 1.
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // How often the screen has been cleared, and the attribute of the last clear: the renderer clears
  // the terminal in one go instead of painting 2,000 blanks.
  unsigned clears() const { return clears_; }
  std::uint8_t clearAttribute() const { return clearAttribute_; }
  // The bells sounded since the last call.
  unsigned takeBells();

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void put(std::uint8_t character);
  void scroll();

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t attribute_ = kStartAttribute;
  unsigned clears_ = 0;
  std::uint8_t clearAttribute_ = kStartAttribute;
  unsigned bells_ = 0;
};

}  // namespace kestrel
