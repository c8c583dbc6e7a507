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

// REPE SCASW: a word a step, until one differs. After a difference DI is one cell past it.
Cell* findOtherCell(Cell* cells, Cell* end, Cell cell) {
  if (cells == end) return end;
  auto left = static_cast<std::uintptr_t>(end - cells);
  const auto word = static_cast<std::uintptr_t>(cell.character | cell.attribute << 8);
  bool differs;
  asm("repe scasw" : "+D"(cells), "+c"(left), "=@ccnz"(differs) : "a"(word) : "memory");
  return differs ? cells - 1 : end;
}

// REPE CMPSW: a pair of words a step, until they differ. After a difference SI is one cell past it.
const Cell* firstDifference(const Cell* cells, const Cell* end, const Cell* others) {
  if (cells == end) return end;
  auto left = static_cast<std::uintptr_t>(end - cells);
  bool differs;
  asm("repe cmpsw" : "+S"(cells), "+D"(others), "+c"(left), "=@ccnz"(differs) : : "memory");
  return differs ? cells - 1 : end;
}

}  // namespace kestrel
