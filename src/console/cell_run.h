// The screen model's innermost step: the cells of a run of text, stored a 16-bit word each.
#pragma once

#include <cstdint>

#include "console/cell.h"

namespace kestrel {

// Stores the bytes from `text` up to `stop` as cells of `attribute` from `cells` on, ending early at
// the first byte below 20h (a control byte, which the screen model looks at itself). Returns the byte
// it ended at: `stop`, or that control byte; as many cells as bytes before it are stored.
const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute);

}  // namespace kestrel
