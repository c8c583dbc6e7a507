// The screen's innermost steps over runs of cells: the cells of a text stored a 16-bit word each, one
// cell stored many times (a clear's blanks), and the first cell that differs from a given one or from
// another run's (an erase over blanks, a frame's compare with what the screen shows).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ports/cell.h"

namespace kestrel {

// Stores the bytes from `text` up to `stop` as cells of `attribute` from `cells` on, ending early at
// the first byte below 20h (a control byte, which the screen model looks at itself). Returns the byte
// it ended at: `stop`, or that control byte; as many cells as bytes before it are stored.
const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute);

// Stores `cell` `count` times from `cells` on.
void fillCellRun(Cell* cells, std::size_t count, Cell cell);

// The first cell from `cells` up to `end` that is not `cell`; `end` where there is none.
Cell* findOtherCell(Cell* cells, Cell* end, Cell cell);

// The first cell from `cells` up to `end` that differs from its counterpart in `others` (which holds
// as many); `end` where all are the same.
const Cell* firstDifference(const Cell* cells, const Cell* end, const Cell* others);

}  // namespace kestrel
