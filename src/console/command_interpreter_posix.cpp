#include "console/command_interpreter.h"

namespace kestrel {

// These systems have no interpreter that understands "/C DEL name"; the built-in one does the job.
std::string fallbackInterpreter() { return {}; }

}  // namespace kestrel
