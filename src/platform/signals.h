// What the program gives back to the terminal when a signal ends or stops it, what it takes again when
// it continues, and the process-wide signal policy.
//
// A terminal and a keyboard that change the terminal's state each register what gives it back and
// what takes it again. When a signal that ends the program arrives (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU; on Windows Ctrl+C, Ctrl+Break or the console
// window closing), the give-back actions run, the input's first, and the signal then ends the program
// as it would have. Ctrl-Z (SIGTSTP) runs them too and stops the program; when it continues (SIGCONT)
// the take-again actions run. A signal the program was started with ignored (nohup's SIGHUP) stays
// ignored.
#pragma once

namespace kestrel {

// Runs in a signal handler, or on the console's own thread on Windows: only calls that are safe there.
using SignalAction = void (*)();

enum class Restorer : unsigned { input, screen };

// Registers the actions for `which`; null for none. The caller sets up whatever the actions read before
// this call; the call publishes it to the handler.
void setTerminalActions(Restorer which, SignalAction giveBack, SignalAction takeAgain);
// Runs the give-back actions now, the input's first: for a way out that no signal takes.
void giveBackTerminal();
// `action` runs when the terminal's size changes (SIGWINCH); null for none.
void setResizeAction(SignalAction action);

// The policy the whole process runs under: a reader that goes away (kestrel | head) must not end the
// run before the control file is done, and neither must a write past the file-size limit (ulimit -f):
// both writes fail instead, and the run reports them.
void setProcessSignalPolicy();

}  // namespace kestrel
