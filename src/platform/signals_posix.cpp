#include "platform/signals.h"

#include <atomic>
#include <cerrno>

#include <signal.h>

namespace kestrel {
namespace {

// Every signal whose default action ends the program, but those it ignores for itself (SIGPIPE,
// SIGXFSZ) and those no handler can take (SIGKILL); the real-time signals are added at run time, since
// their range is the C library's.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                  SIGXCPU, SIGSYS, SIGIO, SIGTRAP, SIGABRT,
#ifdef SIGPWR  // what init sends on a power failure, where the system has it
                                  SIGPWR,
#endif
#ifdef SIGSTKFLT
                                  SIGSTKFLT,
#endif
                                  // The faults: the terminal is given back, then the fault ends the program as it would
                                  // have, with its status and its core dump.
                                  SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// The signals that stop the program: Ctrl-Z, and a background program reading from or writing to the
// terminal (or changing its modes).
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int ending : kEndingSignals) sigaddset(&set, ending);
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) sigaddset(&set, realTime);
  return set;
}

struct Actions {
  std::atomic<SignalAction> giveBack{nullptr};
  std::atomic<SignalAction> takeAgain{nullptr};
};
Actions gActions[2];
std::atomic<SignalAction> gResize{nullptr};
static_assert(std::atomic<SignalAction>::is_always_lock_free);

void run(std::atomic<SignalAction>& slot) {
  const SignalAction action = slot.load(std::memory_order_acquire);
  std::atomic_signal_fence(std::memory_order_acquire);
  if (action != nullptr) action();
}

void giveBack() {
  for (Actions& actions : gActions) run(actions.giveBack);
}

extern "C" void onEndingSignal(int signalNumber) {
  const int savedErrno = errno;
  giveBack();
  errno = savedErrno;
  // The handler was installed to run once: the signal, blocked until the handler returns, then ends
  // the program as it would have.
  ::raise(signalNumber);
}

void install(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction previous {};
  ::sigaction(signalNumber, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // keep nohup's choice
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = endingSignals();
  ::sigaction(signalNumber, &action, nullptr);
}

extern "C" void onStop(int signalNumber) {
  const int savedErrno = errno;
  // While this signal is blocked here, a background program may still write to the terminal and set
  // its modes, so the terminal is given back even with stty tostop.
  giveBack();
  // Stop the way the default action would; the handler is back in place when the program continues.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(signalNumber, &stop, &ours);
  sigset_t which;
  sigemptyset(&which);
  sigaddset(&which, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &which, nullptr);
  ::raise(signalNumber);
  ::sigaction(signalNumber, &ours, nullptr);
  errno = savedErrno;
}

extern "C" void onContinue(int) {
  const int savedErrno = errno;
  for (Actions& actions : gActions) run(actions.takeAgain);
  errno = savedErrno;
}

extern "C" void onResize(int) {
  const int savedErrno = errno;
  run(gResize);
  errno = savedErrno;
}

void installHandlers() {
  const int once = static_cast<int>(SA_RESETHAND);
  for (const int signalNumber : kEndingSignals) install(signalNumber, onEndingSignal, once);
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) install(realTime, onEndingSignal, once);
  // No SA_RESTART: a key wait or the interpreter's wait interrupted by them wakes up to paint the
  // picture again.
  for (const int signalNumber : kStoppingSignals) install(signalNumber, onStop, 0);
  install(SIGCONT, onContinue, 0);
  install(SIGWINCH, onResize, 0);
}

void installOnce() {
  static const bool installed = (installHandlers(), true);
  (void)installed;
}

void publish(std::atomic<SignalAction>& slot, SignalAction action) {
  std::atomic_signal_fence(std::memory_order_release);
  slot.store(action, std::memory_order_release);
}

}  // namespace

void setTerminalActions(Restorer which, SignalAction giveBack, SignalAction takeAgain) {
  installOnce();
  Actions& actions = gActions[static_cast<unsigned>(which)];
  publish(actions.giveBack, giveBack);
  publish(actions.takeAgain, takeAgain);
}

void giveBackTerminal() { giveBack(); }

void setResizeAction(SignalAction action) {
  installOnce();
  publish(gResize, action);
}

void setProcessSignalPolicy() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kestrel
