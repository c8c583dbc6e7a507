#include "console/command_interpreter.h"

namespace kestrel {

// In the root of the current drive, as the system's own fall-back has always been.
std::string fallbackInterpreter() { return "\\COMMAND.COM"; }

}  // namespace kestrel
