// The exit statuses of the program, which a maintenance script tells a conversion by. Each is named by
// what it means; two meanings share each number, as the help and the manual say.
#pragma once

namespace kestrel {

inline constexpr int kExitConverted = 0;      // the board was converted
inline constexpr int kExitShown = 0;          // the help or the version was shown
inline constexpr int kExitFailed = 1;         // the run ended in the failure report
inline constexpr int kExitNoBoard = 2;        // neither RA nor a FILES.RA in the current directory
inline constexpr int kExitWrongArgument = 2;  // an argument the program does not take

}  // namespace kestrel
