// The line end of the program's own text on this system (its help, its messages): "\n", or CR LF
// where that is every text's line end.
#pragma once

#include <string_view>

namespace kestrel {

std::string_view textLineEnd();

}  // namespace kestrel
