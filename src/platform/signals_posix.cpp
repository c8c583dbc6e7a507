#include "platform/signals.h"

#include <atomic>
#include <cerrno>

#include <signal.h>

namespace kestrel {
namespace {

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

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
  sigemptyset(&action.sa_mask);
  for (const int ending : kEndingSignals) sigaddset(&action.sa_mask, ending);
  ::sigaction(signalNumber, &action, nullptr);
}

extern "C" void onStop(int) {
  const int savedErrno = errno;
  giveBack();
  // Stop the way the default action would; the handler is back in place when the program continues.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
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
  for (const int signalNumber : kEndingSignals) install(signalNumber, onEndingSignal, static_cast<int>(SA_RESETHAND));
  // No SA_RESTART: a key wait interrupted by them wakes up to paint the picture again.
  install(SIGTSTP, onStop, 0);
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
