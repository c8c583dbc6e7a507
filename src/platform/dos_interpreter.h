// The command interpreter that DOS, and Windows after it, fall back on when COMSPEC names none: in the
// root of the current drive. Written once, for the DOS and Windows programs' calls and their help.
#pragma once

#include <string_view>

namespace kestrel {

inline constexpr std::string_view kDosInterpreter = "\\COMMAND.COM";

}  // namespace kestrel
