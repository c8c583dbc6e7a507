// The VT sequences that take a terminal for the picture and give it back: wherever the terminal is
// given back (the display's close, the signal path), the same bytes.
#pragma once

#include <string_view>

namespace kestrel::vt {

// Hides the cursor while the picture is shown.
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
// Gives the terminal back its colours and its cursor.
inline constexpr std::string_view kGiveBack = "\x1b[0m\x1b[?25h";

}  // namespace kestrel::vt
