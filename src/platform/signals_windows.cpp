#include "platform/signals.h"

#include <atomic>

#include <windows.h>

namespace kestrel {
namespace {

std::atomic<SignalAction> gGiveBack[2];

void giveBack() {
  for (std::atomic<SignalAction>& slot : gGiveBack) {
    if (const SignalAction action = slot.load(std::memory_order_acquire)) action();
  }
}

BOOL WINAPI onControl(DWORD) {
  giveBack();
  return FALSE;  // the default handler then ends the program as it would have
}

}  // namespace

void giveBackTerminal() { giveBack(); }

// A Windows console program is never stopped and continued, so nothing is taken again.
void setTerminalActions(Restorer which, SignalAction giveBack, SignalAction) {
  static const bool installed = ::SetConsoleCtrlHandler(onControl, TRUE) != 0;
  (void)installed;
  gGiveBack[static_cast<unsigned>(which)].store(giveBack, std::memory_order_release);
}

// The console window's size is read when the terminal opens.
void setResizeAction(SignalAction) {}

// Windows has no signal for a closed pipe or a file-size limit: the write fails.
void setProcessSignalPolicy() {}

}  // namespace kestrel
