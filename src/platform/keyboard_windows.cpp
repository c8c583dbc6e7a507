#include "ports/keyboard.h"

#include <windows.h>

#include "platform/signals.h"
#include "platform/terminal_probes.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer.
constexpr DWORD kPauseMilliseconds = 250;

// The input mode the key wait found, for the console's control handler.
HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gSavedMode = 0;

void restoreInputMode() { ::SetConsoleMode(gInput, gSavedMode); }

// Shift, Ctrl, Alt and the lock keys pressed alone are not the key that was asked for.
bool isModifierAlone(WORD key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL || key == VK_NUMLOCK ||
         key == VK_SCROLL || key == VK_LWIN || key == VK_RWIN;
}

class WindowsKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return standardInputIsTerminal() && standardOutputIsTerminal(); }

  void awaitKey(FunctionRef<void()>) override {
    ::Sleep(kPauseMilliseconds);
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (!::GetConsoleMode(input, &saved)) return;  // no console to read a key from
    gInput = input;
    gSavedMode = saved;
    setTerminalActions(Restorer::input, restoreInputMode, nullptr);
    ::SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT));
    ::FlushConsoleInputBuffer(input);
    for (;;) {
      INPUT_RECORD record{};
      DWORD read = 0;
      if (!::ReadConsoleInputW(input, &record, 1, &read)) break;
      if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
          !isModifierAlone(record.Event.KeyEvent.wVirtualKeyCode)) {
        break;
      }
    }
    ::SetConsoleMode(input, saved);
    setTerminalActions(Restorer::input, nullptr, nullptr);
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static WindowsKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
