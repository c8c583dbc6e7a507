#include "console/screen_model.h"

#include <algorithm>

namespace kestrel {

void ScreenModel::clear() {
  cells_.fill(Cell{' ', attribute_});
  row_ = 1;
  column_ = 1;
  ++clears_;
  clearAttribute_ = attribute_;
}

void ScreenModel::setColour(int foreground, int background) {
  attribute_ = static_cast<std::uint8_t>((foreground & 0x0F) + 16 * (background & 0x07));
}

void ScreenModel::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void ScreenModel::write(std::string_view text) {
  for (const char byte : text) {
    switch (static_cast<std::uint8_t>(byte)) {
      case 0x07: ++bells_; break;
      case 0x09: {
        const int next = ((column_ - 1) / 8 + 1) * 8 + 1;
        if (next > kColumns) {
          lineEnd();
        } else {
          column_ = next;
        }
        break;
      }
      case 0x0A:
      case 0x0D: lineEnd(); break;
      case 0x0B: row_ = column_ = 1; break;
      case 0x0C: clear(); break;
      case 0x1C: column_ = std::min(column_ + 1, kColumns); break;
      case 0x1D: column_ = std::max(column_ - 1, 1); break;
      case 0x1E: row_ = std::max(row_ - 1, 1); break;
      case 0x1F: row_ = std::min(row_ + 1, kRows); break;
      default: put(static_cast<std::uint8_t>(byte));
    }
  }
}

void ScreenModel::put(std::uint8_t character) {
  cells_[index(row_, column_)] = Cell{character, attribute_};
  if (column_ == kColumns) {
    lineEnd();
  } else {
    ++column_;
  }
}

void ScreenModel::lineEnd() {
  column_ = 1;
  if (row_ == kScrollRows) {
    scroll();
  } else if (row_ < kScrollRows) {
    ++row_;
  }
}

void ScreenModel::eraseToEndOfLine() {
  const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(index(row_, column_));
  std::fill(from, cells_.begin() + row_ * kColumns, Cell{' ', attribute_});
}

void ScreenModel::scroll() {
  const auto first = cells_.begin();
  std::copy(first + kColumns, first + kScrollRows * kColumns, first);
  std::fill(first + (kScrollRows - 1) * kColumns, first + kScrollRows * kColumns, Cell{' ', attribute_});
}

unsigned ScreenModel::takeBells() {
  const unsigned bells = bells_;
  bells_ = 0;
  return bells;
}

}  // namespace kestrel
