/*
 * Does the steps over cell runs with a plain loop and standard algorithms, which take empty runs
 * without a special case.
 */
#include "console/cell_run.h"

#include <algorithm>

namespace kestrel {

const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute) {
  // Compared unsigned: where char is signed, bytes from 80h up would count as below 20h and end
  // the run.
  for (; text != stop && static_cast<std::uint8_t>(*text) >= 0x20; ++text, ++cells) {
    *cells = Cell{static_cast<std::uint8_t>(*text), attribute};
  }
  return text;
}

void fillCellRun(Cell* cells, std::size_t count, Cell cell) { std::fill_n(cells, count, cell); }

Cell* findOtherCell(Cell* cells, Cell* end, Cell cell) {
  return std::find_if(cells, end, [cell](const Cell& other) { return !(other == cell); });
}

const Cell* firstDifference(const Cell* cells, const Cell* end, const Cell* others) {
  return std::mismatch(cells, end, others).first;
}

}  // namespace kestrel
