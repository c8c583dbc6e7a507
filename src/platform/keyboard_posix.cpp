#include "platform/keyboard.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <termios.h>
#include <unistd.h>

#include "platform/signals.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer.
constexpr auto kPause = std::chrono::milliseconds(250);

// The input modes the key wait found, for the signal path; written before the action is registered.
termios gSavedModes;

void restoreInputModes() { ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes); }

class PosixKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

  void awaitKey() override {
    std::this_thread::sleep_for(kPause);
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    gSavedModes = saved;
    setRestoreAction(Restorer::input, restoreInputModes);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    char key = 0;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    setRestoreAction(Restorer::input, nullptr);
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static PosixKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
