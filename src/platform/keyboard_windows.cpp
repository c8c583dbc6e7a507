#include "platform/keyboard.h"

#include <windows.h>

#include "platform/signals.h"
#include "platform/standard_streams.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer.
constexpr DWORD kPauseMilliseconds = 250;

// The input mode the key wait found, for the console's control handler.
HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gSavedMode = 0;

void restoreInputMode() { ::SetConsoleMode(gInput, gSavedMode); }

class WindowsKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return standardInputIsTerminal() && standardOutputIsTerminal(); }

  void awaitKey() override {
    ::Sleep(kPauseMilliseconds);
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    ::GetConsoleMode(input, &saved);
    gInput = input;
    gSavedMode = saved;
    setRestoreAction(Restorer::input, restoreInputMode);
    ::SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT));
    ::FlushConsoleInputBuffer(input);
    for (;;) {
      INPUT_RECORD record{};
      DWORD read = 0;
      if (!::ReadConsoleInputW(input, &record, 1, &read)) break;
      if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    ::SetConsoleMode(input, saved);
    setRestoreAction(Restorer::input, nullptr);
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static WindowsKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
