#include "platform/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <signal.h>

namespace kestrel {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::atomic<RestoreAction> gActions[2];
static_assert(std::atomic<RestoreAction>::is_always_lock_free);

void runActions() {
  for (std::atomic<RestoreAction>& slot : gActions) {
    const RestoreAction action = slot.load(std::memory_order_acquire);
    std::atomic_signal_fence(std::memory_order_acquire);
    if (action != nullptr) action();
  }
}

extern "C" void onEndingSignal(int signalNumber) {
  const int savedErrno = errno;
  runActions();
  errno = savedErrno;
  // The handler was installed to run once: the signal, blocked until the handler returns, then ends
  // the program as it would have.
  ::raise(signalNumber);
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kEndingSignals) {
    struct sigaction previous {};
    ::sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) ::sigaction(signalNumber, &action, nullptr);  // keep nohup's choice
  }
}

}  // namespace

void setRestoreAction(Restorer which, RestoreAction action) {
  static const bool installed = (installHandlers(), true);
  (void)installed;
  std::atomic_signal_fence(std::memory_order_release);
  gActions[static_cast<unsigned>(which)].store(action, std::memory_order_release);
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace kestrel
