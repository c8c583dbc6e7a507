/*
 * Opens the terminal for painting and gives back its cursor and colours, whether the object is
 * destroyed or an ending signal arrives. The signal handler can reach no object, so the descriptor
 * and the saved input modes are kept in globals that the functions here set and withdraw.
 */
#include "console/terminal.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal_signals_posix.h"

namespace kestrel {
namespace posix {
namespace {

// Read by the signal handler, so plain values set before the handlers can run.
volatile sig_atomic_t gTerminal = -1;
termios gInputModes;
volatile sig_atomic_t gInputModesSaved = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Also runs inside the signal handler, so it uses only write, which is async-signal-safe. An
// interrupted write is repeated; any other failure drops the rest.
void sendAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(descriptor, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

extern "C" void onEndingSignal(int signalNumber) {
  // tcsetattr and write may change errno, which the interrupted code could be about to read.
  const int savedErrno = errno;
  if (gInputModesSaved != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &gInputModes);
  // The - 1 leaves out the string's closing zero byte.
  if (gTerminal >= 0) sendAll(gTerminal, kRestoreSequence, sizeof kRestoreSequence - 1);
  errno = savedErrno;
  // The handler was installed to run once: the signal now ends the program as it would have.
  ::raise(signalNumber);
}

}  // namespace

void restoreTerminalOnSignal(int terminal) {
  gTerminal = terminal;
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  // The default action is back once the handler starts. The raised signal stays blocked until the
  // handler returns, and then ends the program.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  // Blocks the other ending signals meanwhile, so that two restores cannot interleave.
  for (const int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kEndingSignals) {
    struct sigaction previous {};
    ::sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) ::sigaction(signalNumber, &action, nullptr);  // keep nohup's choice
  }
}

void forgetTerminalOnSignal() { gTerminal = -1; }

void restoreInputModesOnSignal(const termios* modes) {
  // The flag is down while the modes are copied, so that a signal in between does not apply a
  // half-written struct.
  gInputModesSaved = 0;
  if (modes != nullptr) {
    gInputModes = *modes;
    gInputModesSaved = 1;
  }
}

}  // namespace posix

namespace {

constexpr char kHideCursor[] = "\x1b[?25l";

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {
    winsize size{};
    // Some terminals report a size of 0 x 0; the 25 x 80 defaults then stay.
    if (::ioctl(descriptor_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows_ = size.ws_row;
      columns_ = size.ws_col;
    }
    // Before the cursor is hidden, so that a signal right after still brings it back.
    posix::restoreTerminalOnSignal(descriptor_);
    send(kHideCursor);
  }

  ~PosixTerminal() override {
    send(posix::kRestoreSequence);
    // Before the close, so that the handler cannot write to a descriptor number that is closed or
    // reused.
    posix::forgetTerminalOnSignal();
    if (owned_) ::close(descriptor_);
  }

  void send(std::string_view bytes) override { posix::sendAll(descriptor_, bytes.data(), bytes.size()); }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }

 private:
  int descriptor_;
  bool owned_;
  int rows_ = 25;
  int columns_ = 80;
};

}  // namespace

std::unique_ptr<Terminal> openTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return std::make_unique<PosixTerminal>(STDOUT_FILENO, false);
  // Standard output is redirected here, so the controlling terminal is opened by name; without one
  // the result is null.
  const int descriptor = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return std::make_unique<PosixTerminal>(descriptor, true);
}

}  // namespace kestrel
