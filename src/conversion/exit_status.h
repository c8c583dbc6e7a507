// The exit statuses of the program, which a maintenance script tells a conversion by.
#pragma once

namespace kestrel {

inline constexpr int kExitConverted = 0;  // the board was converted (or the help or version shown)
inline constexpr int kExitFailed = 1;     // the run ended in the failure report
inline constexpr int kExitNoBoard = 2;    // neither RA nor a FILES.RA in the current directory, or a wrong argument

}  // namespace kestrel
