#include "conversion/number_text.h"

#include <string_view>

namespace kestrel {

NumberText numberText(int value) {
  char digits[11];
  char* const end = digits + sizeof digits;
  char* first = end;
  // The magnitude as unsigned, so that the lowest int has one too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--first = value < 0 ? '-' : ' ';
  return NumberText(std::string_view(first, static_cast<std::size_t>(end - first)));
}

}  // namespace kestrel
