#include "console/screen_model.h"

#include <algorithm>

namespace kestrel {
namespace {

// The control bytes that act, one bit each: 07, 09-0D, 1C-1F.
constexpr std::uint32_t kActing = 1u << 0x07 | 1u << 0x09 | 1u << 0x0A | 1u << 0x0B | 1u << 0x0C | 1u << 0x0D |
                                  1u << 0x1C | 1u << 0x1D | 1u << 0x1E | 1u << 0x1F;

constexpr bool acts(std::uint8_t byte) { return byte < 0x20 && (kActing >> byte & 1u) != 0; }

}  // namespace

void ScreenModel::clear() {
  cells_.fill(Cell{' ', attribute_});
  row_ = 1;
  column_ = 1;
  ++clears_;
  clearAttribute_ = attribute_;
  changedAll();
}

void ScreenModel::setColour(int foreground, int background) {
  attribute_ = static_cast<std::uint8_t>((foreground & 0x0F) + 16 * (background & 0x07));
}

void ScreenModel::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void ScreenModel::write(std::string_view text) {
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(kColumns - column_ + 1);
    std::size_t run = 0;
    while (run < text.size() && run < room && !acts(static_cast<std::uint8_t>(text[run]))) ++run;
    if (run == 0) {
      control(static_cast<std::uint8_t>(text.front()));
      run = 1;
    } else {
      put(text.substr(0, run));
    }
    text.remove_prefix(run);
  }
}

void ScreenModel::put(std::string_view run) {
  Cell* cell = &cells_[index(row_, column_)];
  for (const char byte : run) *cell++ = Cell{static_cast<std::uint8_t>(byte), attribute_};
  changed(row_);
  column_ += static_cast<int>(run.size());
  if (column_ > kColumns) lineEnd();  // column 80 was written: the cursor wraps to the next row
}

void ScreenModel::control(std::uint8_t byte) {
  switch (byte) {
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
    default: break;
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
  changed(row_);
}

void ScreenModel::scroll() {
  const auto first = cells_.begin();
  std::copy(first + kColumns, first + kScrollRows * kColumns, first);
  std::fill(first + (kScrollRows - 1) * kColumns, first + kScrollRows * kColumns, Cell{' ', attribute_});
  for (int row = 1; row <= kScrollRows; ++row) changed(row);
}

void ScreenModel::changedAll() {
  for (int row = 1; row <= kRows; ++row) changed(row);
}

unsigned ScreenModel::takeBells() {
  const unsigned bells = bells_;
  bells_ = 0;
  return bells;
}

}  // namespace kestrel
