#include "console/cell_run.h"

namespace kestrel {

// The DOS program's: a byte read, tested and stored as its cell by string instructions, five
// instructions a cell where the compiler's loop takes ten. AH holds the attribute, so each stored word
// is the byte and its attribute, as a cell is in memory on the x86. ES is DS, as the compiler keeps
// it, and the direction flag clear.
const char* storeCellRun(Cell* cells, const char* text, const char* stop, std::uint8_t attribute) {
  static_assert(sizeof(Cell) == 2);
  if (text == stop) return text;
  auto count = static_cast<std::uintptr_t>(stop - text);  // the width of a pointer, as LOOP counts
  std::uintptr_t word = static_cast<std::uintptr_t>(attribute) << 8;
  asm volatile(
      "1:\n\t"
      "lodsb\n\t"
      "cmpb $0x20, %%al\n\t"
      "jb 2f\n\t"
      "stosw\n\t"
      "loop 1b\n\t"
      "jmp 3f\n"
      "2:\n\t"
      "dec %[text]\n"
      "3:"
      : [text] "+S"(text), "+D"(cells), "+c"(count), "+a"(word)
      :
      : "memory", "cc");
  return text;
}

// One string instruction: a word a step.
void fillCellRun(Cell* cells, std::size_t count, Cell cell) {
  auto left = static_cast<std::uintptr_t>(count);
  const auto word = static_cast<std::uintptr_t>(cell.character | cell.attribute << 8);
  asm volatile("rep stosw" : "+D"(cells), "+c"(left) : "a"(word) : "memory");
}

}  // namespace kestrel
