#include "platform/signals.h"

#include <atomic>

#include <windows.h>

namespace kestrel {
namespace {

std::atomic<RestoreAction> gActions[2];

BOOL WINAPI onControl(DWORD) {
  for (std::atomic<RestoreAction>& slot : gActions) {
    if (const RestoreAction action = slot.load(std::memory_order_acquire)) action();
  }
  return FALSE;  // the default handler then ends the program as it would have
}

}  // namespace

void setRestoreAction(Restorer which, RestoreAction action) {
  static const bool installed = ::SetConsoleCtrlHandler(onControl, TRUE) != 0;
  (void)installed;
  gActions[static_cast<unsigned>(which)].store(action, std::memory_order_release);
}

// Windows has no signal for a closed pipe: the write fails.
void ignoreBrokenPipe() {}

}  // namespace kestrel
