// What the signal path must put back when a signal ends the program while the screen is in use: the
// terminal's cursor and colours, and the input modes the key wait changed.
#pragma once

#include <termios.h>

namespace kestrel::posix {

// Installs the handlers; `terminal` is where the restoring bytes go.
void restoreTerminalOnSignal(int terminal);
void forgetTerminalOnSignal();
// The input modes to restore on standard input, or null when they are not changed.
void restoreInputModesOnSignal(const termios* modes);

// The bytes that give the terminal back its colours and its cursor.
inline constexpr char kRestoreSequence[] = "\x1b[0m\x1b[?25h";

}  // namespace kestrel::posix
