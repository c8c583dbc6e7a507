// What the program gives back before a signal ends it, and the process-wide signal policy.
//
// A terminal and a keyboard that change the terminal's state each register what gives it back. When a
// signal that ends the program arrives (SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows Ctrl+C,
// Ctrl+Break or the console window closing), the registered actions run, the input's first, and the
// signal then ends the program as it would have. A signal the program was started with ignored (nohup's
// SIGHUP) stays ignored.
#pragma once

namespace kestrel {

// Runs in a signal handler, or on the console's own thread on Windows: only calls that are safe there.
using RestoreAction = void (*)();

enum class Restorer : unsigned { input, screen };

// Registers `action` for `which`, or nothing when it is null. The caller sets up whatever the action
// reads before this call; the call publishes it to the handler.
void setRestoreAction(Restorer which, RestoreAction action);

// A reader that goes away (kestrel | head) must not end the run before the control file is done: a
// write to a closed pipe fails instead of ending the process.
void ignoreBrokenPipe();

}  // namespace kestrel
