// The screen's innermost steps: the cells of a run of text, stored a 16-bit word each, and a run of
// one cell, as a clear fills the screen with blanks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/cell.h"

namespace kestrel {

// Stores the bytes from `text` up to `stop` as cells of `attribute` from `cells` on, ending early at
// the first byte below 20h (a control byte, which the screen model looks at itself). Returns the byte
// it ended at: `stop`, or that control byte; as many cells as bytes before it are stored.
const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute);

// Stores `cell` `count` times from `cells` on.
void fillCellRun(Cell* cells, std::size_t count, Cell cell);

}  // namespace kestrel
