#include "platform/signals.h"

#include "platform/dos/dos_calls.h"

extern "C" void __dos_critical_error();
extern "C" void __dos_control_c();

namespace kestrel {
namespace {

SignalAction gGiveBack[2] = {nullptr, nullptr};

void giveBack() {
  for (const SignalAction action : gGiveBack) {
    if (action != nullptr) action();
  }
}

}  // namespace

// Every way out that is no return from main gives the terminal back through this: abort, and Ctrl-C.
extern "C" void __dos_give_back() { giveBack(); }

// Ctrl-C and Ctrl-Break (INT 23h): the terminal is given back and the program ends with status 1, the
// status of a failed run, so that a nightly batch never reads a broken run as converted (DOS, left to
// end it, gives 0). DOS closes the program's files as it ends it.
extern "C" [[noreturn]] void __dos_break() {
  giveBack();
  dos::terminate(1);
}

// DOS is never stopped and continued, and its screen never changes size under the program.
void setTerminalActions(Restorer which, SignalAction giveBackAction, SignalAction) {
  gGiveBack[static_cast<unsigned>(which)] = giveBackAction;
}

void giveBackTerminal() { giveBack(); }

void setResizeAction(SignalAction) {}

// A critical error fails the call instead of asking "Abort, Retry, Fail?", and Ctrl-C gives the
// terminal back and ends the run as failed. DOS itself puts both vectors back when the program ends.
void setProcessSignalPolicy() {
  dos::setVector(0x24, __dos_critical_error);
  dos::setVector(0x23, __dos_control_c);
}

}  // namespace kestrel
