/*
 * Asks isatty about descriptors 0 and 1; anything but 1 means no.
 */
#include "platform/terminal_probes.h"

#include <unistd.h>

namespace kestrel {

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace kestrel
