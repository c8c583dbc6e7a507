#include "conversion/run_failure.h"

#include <array>

#include "conversion/failure_messages.h"

namespace kestrel {

std::string RunFailure::location() const {
  static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  const auto code = static_cast<unsigned>(step_);
  std::string text = "0000:0000";
  const auto put = [&](std::size_t at, unsigned value) {
    for (std::size_t digit = 0; digit < 4; ++digit) text[at + 3 - digit] = kHexDigits[(value >> (4 * digit)) & 0xFu];
  };
  put(0, code >> 8);
  put(5, code & 0xFFu);
  return text;
}

void failAt(Step step, ErrorClass error) { throw RunFailure(failureMessage(step, error), step); }

}  // namespace kestrel
