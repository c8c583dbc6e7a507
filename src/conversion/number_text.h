#pragma once

#include "conversion/fixed_text.h"

namespace kestrel {

// A whole number as text: a sign and up to ten digits.
using NumberText = FixedText<11>;

// A whole number as the screen and the control file show it: a sign character (a space for zero or
// more, "-" below zero) and the decimal digits without leading zeros, with nothing after them.
// 7 is " 7", -12 is "-12", 0 is " 0".
NumberText numberText(int value);

}  // namespace kestrel
