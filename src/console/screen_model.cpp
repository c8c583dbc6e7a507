#include "console/screen_model.h"

#include <algorithm>

#include "console/cell_run.h"

namespace kestrel {
namespace {

// The control bytes that act, one bit each: 07, 09-0D, 1C-1F.
constexpr std::uint32_t kActing = 1u << 0x07 | 1u << 0x09 | 1u << 0x0A | 1u << 0x0B | 1u << 0x0C | 1u << 0x0D |
                                  1u << 0x1C | 1u << 0x1D | 1u << 0x1E | 1u << 0x1F;

constexpr bool acts(std::uint8_t byte) { return byte < 0x20 && (kActing >> byte & 1u) != 0; }

}  // namespace

void ScreenModel::clear() {
  fillCellRun(cells_.data(), cells_.size(), Cell{' ', attribute_});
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
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    if (acts(static_cast<std::uint8_t>(*at))) {
      control(static_cast<std::uint8_t>(*at++));
      continue;
    }
    // The run up to the next control byte, the end of the text or the end of the row, a cell a 16-bit
    // store; a control byte that does not act is stored as its glyph and the run goes on.
    Cell* const rowStart = &cells_[index(row_, 1)];
    Cell* cell = rowStart + (column_ - 1);
    const char* const stop = at + std::min(static_cast<std::ptrdiff_t>(end - at), rowStart + kColumns - cell);
    for (;;) {
      const char* const ended = storeCellRun(cell, at, stop, attribute_);
      cell += ended - at;
      at = ended;
      if (at == stop || acts(static_cast<std::uint8_t>(*at))) break;
      *cell++ = Cell{static_cast<std::uint8_t>(*at++), attribute_};
    }
    changed(row_);
    column_ = static_cast<int>(cell - rowStart) + 1;
    if (column_ > kColumns) lineEnd();  // column 80 was written: the cursor wraps to the next row
  }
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
  // A row that was blank there already is no change: the next frame need not look at it.
  const Cell blank{' ', attribute_};
  Cell* const rowEnd = &cells_[index(row_, 1)] + kColumns;
  Cell* const other = findOtherCell(&cells_[index(row_, column_)], rowEnd, blank);
  if (other == rowEnd) return;
  fillCellRun(other, static_cast<std::size_t>(rowEnd - other), blank);
  changed(row_);
}

void ScreenModel::scroll() {
  const auto first = cells_.begin();
  std::copy(first + kColumns, first + kScrollRows * kColumns, first);
  fillCellRun(&*(first + (kScrollRows - 1) * kColumns), kColumns, Cell{' ', attribute_});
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
