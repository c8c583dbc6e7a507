// The help's words for this system: how RA is set, how the help itself is asked for, and what deletes
// the scratch file when the environment names no interpreter.
#pragma once

#include <string_view>

namespace kestrel {

std::string_view settingExample();
std::string_view helpCommand();
// What follows the fallback interpreter's name (fallbackInterpreter(), empty where there is none) in
// the help: where it is found, or what stands in for it.
std::string_view interpreterFallbackWords();

}  // namespace kestrel
