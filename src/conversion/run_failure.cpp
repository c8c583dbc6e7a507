/*
 * Turns a failure into the report's message and address; writeArea, 0x0902, gives "0009:0002".
 */
#include "conversion/run_failure.h"

#include "conversion/failure_messages.h"

namespace kestrel {

const char* RunFailure::message() const { return failureMessage(step_, error_); }

FixedText<9> RunFailure::location() const {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const auto code = static_cast<unsigned>(step_);
  FixedText<9> text("0000:0000");
  const auto put = [&](std::size_t at, unsigned value) {
    // Digit 0 is the lowest four bits and goes rightmost, at + 3, so leading zeros stay.
    for (std::size_t digit = 0; digit < 4; ++digit)
      text.data()[at + 3 - digit] = kHexDigits[(value >> (4 * digit)) & 0xFu];
  };
  put(0, code >> 8);
  put(5, code & 0xFFu);
  return text;
}

}  // namespace kestrel
