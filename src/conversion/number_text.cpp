#include "conversion/number_text.h"

#include <charconv>

namespace kestrel {

std::string numberText(int value) {
  char digits[16];
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  std::string text(1, value < 0 ? '-' : ' ');
  text.append(digits, end);
  return text;
}

}  // namespace kestrel
