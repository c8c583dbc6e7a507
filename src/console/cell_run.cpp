#include "console/cell_run.h"

namespace kestrel {

const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute) {
  for (; text != stop && static_cast<std::uint8_t>(*text) >= 0x20; ++text, ++cells) {
    *cells = Cell{static_cast<std::uint8_t>(*text), attribute};
  }
  return text;
}

}  // namespace kestrel
