#include "platform/terminal_device.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <span>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/uninterrupted.h"
#include "platform/signals.h"
#include "ports/system_calls.h"
#include "ports/vt_sequences.h"

namespace kestrel {
namespace {

// Where the signal path sends its bytes; -1 when no terminal is in use.
std::atomic<int> gTerminal{-1};
// Set by the signal path when the terminal lost its picture, which must be painted anew.
std::atomic<bool> gPictureLost{false};

// Never waits: the descriptor is non-blocking, and what a stopped terminal does not take is dropped.
void send(std::string_view bytes) {
  const int descriptor = gTerminal.load(std::memory_order_acquire);
  if (descriptor >= 0) (void)writeAll(descriptor, std::as_bytes(std::span(bytes)));
}

void giveBackScreen() { send(vt::kGiveBack); }

void takeScreenAgain() {
  send(vt::kHideCursor);
  gPictureLost.store(true, std::memory_order_release);
}

void noteResize() { gPictureLost.store(true, std::memory_order_release); }

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(int descriptor) : descriptor_(descriptor) {
    readSize();
    gTerminal.store(descriptor_, std::memory_order_release);
    setTerminalActions(Restorer::screen, giveBackScreen, takeScreenAgain);
    setResizeAction(noteResize);
  }

  ~PosixTerminal() override {
    setResizeAction(nullptr);
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    gTerminal.store(-1, std::memory_order_release);
    ::close(descriptor_);
  }

  std::size_t send(std::string_view bytes) override {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
      const ssize_t put =
          posix::uninterrupted([&] { return ::write(descriptor_, bytes.data() + taken, bytes.size() - taken); });
      if (put > 0) {
        taken += static_cast<std::size_t>(put);
      } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        return bytes.size();  // the terminal has gone: nothing of it will ever be shown
      }
    }
    return taken;
  }

  void awaitRoom() override {
    pollfd output{descriptor_, POLLOUT, 0};
    (void)posix::uninterrupted([&] { return ::poll(&output, 1, -1); });
  }

  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  bool pictureLost() const override { return gPictureLost.load(std::memory_order_acquire); }
  bool takePictureLost() override {
    if (!gPictureLost.exchange(false, std::memory_order_acq_rel)) return false;
    readSize();
    return true;
  }

 private:
  void readSize() {
    winsize size{};
    if (::ioctl(descriptor_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows_ = size.ws_row;
      columns_ = size.ws_col;
    }
  }

  int descriptor_;
  int rows_ = 25;
  int columns_ = 80;
};

// The terminal opened anew, as a descriptor of the program's own: it is made non-blocking, which on
// the descriptor the shell shares would change the shell's too.
int openOwnDescriptor(bool standardOutputIsTerminal) {
  constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (!standardOutputIsTerminal) return ::open("/dev/tty", kFlags);
  const int descriptor = ::open("/proc/self/fd/1", kFlags);
  if (descriptor >= 0) return descriptor;
  char name[PATH_MAX];  // without /proc, the terminal's own name
  return ::ttyname_r(STDOUT_FILENO, name, sizeof name) == 0 ? ::open(name, kFlags) : -1;
}

}  // namespace

ScreenDevice openScreenDevice(bool standardOutputIsTerminal) {
  ScreenDevice device;
  const int descriptor = openOwnDescriptor(standardOutputIsTerminal);
  if (descriptor >= 0) device.terminal = std::make_unique<PosixTerminal>(descriptor);
  return device;
}

}  // namespace kestrel
