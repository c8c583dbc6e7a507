#include "ports/keyboard.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/uninterrupted.h"
#include "platform/signals.h"
#include "platform/terminal_probes.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer.
constexpr auto kPause = std::chrono::milliseconds(250);
// How long the rest of a key of several bytes may take to follow its first, in milliseconds.
constexpr int kRestOfKey = 100;

// The input modes the key wait found and the quiet ones it sets, for the signal path; written before
// the actions are registered.
termios gSavedModes;
termios gQuietModes;

void restoreInputModes() { ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes); }
void setQuietModes() { ::tcsetattr(STDIN_FILENO, TCSANOW, &gQuietModes); }

class PosixKeyboard final : public Keyboard {
 public:
  // Only on the program's own terminal, in the foreground: a program without it (setsid) or in the
  // background would take a key that another reader of the terminal, the shell, is waiting for. And
  // only when the prompt is shown on that same terminal: output sent to another one (> /dev/pts/6) is
  // redirected output, and nobody at this terminal would see what it waits for. A terminal that is
  // not the program's controlling one has no foreground to ask after.
  bool canAwaitKey() override {
    const pid_t group = ::getpgrp();
    return standardInputIsTerminal() && standardOutputIsTerminal() && ::tcgetpgrp(STDIN_FILENO) == group &&
           ::tcgetpgrp(STDOUT_FILENO) == group;
  }

  void awaitKey(FunctionRef<void()> onWake) override {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // Ctrl-S and Ctrl-Q are keys like any other here, not a freeze of the program's output.
    quiet.c_iflag &= ~static_cast<tcflag_t>(IXON);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    gSavedModes = saved;
    gQuietModes = quiet;
    setTerminalActions(Restorer::input, restoreInputModes, setQuietModes);
    // Quiet before the pause, so that keys hit during it are not echoed onto the picture.
    setQuietModes();
    std::this_thread::sleep_for(kPause);
    onWake();  // whatever woke the pause (a resize, say) is painted before the wait
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    char key = 0;
    (void)posix::uninterrupted([&] { return ::read(STDIN_FILENO, &key, 1); }, [&] { onWake(); });
    // The rest of a key that sends several bytes follows at once: take it, so none reaches the shell.
    // It is waited for with poll, never with a mode that lets a read end with nothing, which another
    // reader of the terminal would take for its end.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char more[16];
    while (::poll(&input, 1, kRestOfKey) > 0 && (input.revents & POLLIN) != 0 &&
           ::read(STDIN_FILENO, more, sizeof more) > 0) {
    }
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    restoreInputModes();
    setTerminalActions(Restorer::input, nullptr, nullptr);
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static PosixKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
