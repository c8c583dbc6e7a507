#include "platform/terminal_device.h"

#include <atomic>
#include <span>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/renderer.h"
#include "platform/signals.h"
#include "platform/system_calls.h"

namespace kestrel {
namespace {

// Where the signal path sends its bytes; -1 when no terminal is in use.
std::atomic<int> gTerminal{-1};
// Set by the signal path when the picture must be painted anew.
std::atomic<bool> gRepaint{false};

void send(std::string_view bytes) {
  const int descriptor = gTerminal.load(std::memory_order_acquire);
  if (descriptor >= 0) writeAll(descriptor, std::as_bytes(std::span(bytes)));
}

void giveBackScreen() { send(Renderer::kGiveBack); }

void takeScreenAgain() {
  send(Renderer::kHideCursor);
  gRepaint.store(true, std::memory_order_release);
}

void noteResize() { gRepaint.store(true, std::memory_order_release); }

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {
    readSize();
    gTerminal.store(descriptor_, std::memory_order_release);
    setTerminalActions(Restorer::screen, giveBackScreen, takeScreenAgain);
    setResizeAction(noteResize);
  }

  ~PosixTerminal() override {
    setResizeAction(nullptr);
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    gTerminal.store(-1, std::memory_order_release);
    if (owned_) ::close(descriptor_);
  }

  void put(std::string_view bytes) override { writeAll(descriptor_, std::as_bytes(std::span(bytes))); }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  bool repaintWanted() const override { return gRepaint.load(std::memory_order_acquire); }
  bool takeRepaint() override {
    if (!gRepaint.exchange(false, std::memory_order_acq_rel)) return false;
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
  bool owned_;
  int rows_ = 25;
  int columns_ = 80;
};

}  // namespace

ScreenDevice openScreenDevice(bool standardOutputIsTerminal) {
  ScreenDevice device;
  if (standardOutputIsTerminal) {
    device.terminal = std::make_unique<PosixTerminal>(STDOUT_FILENO, false);
    return device;
  }
  const int descriptor = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor >= 0) device.terminal = std::make_unique<PosixTerminal>(descriptor, true);
  return device;
}

}  // namespace kestrel
