#include "platform/terminal_device.h"

#include <atomic>
#include <span>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal.h"
#include "console/vt_display.h"
#include "platform/signals.h"
#include "platform/system_calls.h"

namespace kestrel {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
// The bytes that give the terminal back its colours and its cursor.
constexpr std::string_view kRestore = "\x1b[0m\x1b[?25h";

// Where the signal path sends its bytes; -1 when no terminal is in use.
std::atomic<int> gTerminal{-1};
// Set by the signal path when the picture must be painted anew.
std::atomic<bool> gRepaint{false};

void send(std::string_view bytes) {
  const int descriptor = gTerminal.load(std::memory_order_acquire);
  if (descriptor >= 0) writeAll(descriptor, std::as_bytes(std::span(bytes)));
}

void giveBackScreen() { send(kRestore); }

void takeScreenAgain() {
  send(kHideCursor);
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
    put(kHideCursor);
  }

  ~PosixTerminal() override {
    put(kRestore);
    setResizeAction(nullptr);
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    gTerminal.store(-1, std::memory_order_release);
    if (owned_) ::close(descriptor_);
  }

  void put(std::string_view bytes) override { writeAll(descriptor_, std::as_bytes(std::span(bytes))); }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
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

// The terminal with the renderer that paints on it.
class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(int descriptor, bool owned, RenderStyle style)
      : terminal_(descriptor, owned), display_(terminal_, style) {}
  void show(ScreenModel& model) override { display_.show(model); }

 private:
  PosixTerminal terminal_;
  VtDisplay display_;
};

}  // namespace

std::unique_ptr<Display> openDisplay(bool standardOutputIsTerminal, RenderStyle style) {
  if (standardOutputIsTerminal) return std::make_unique<TerminalDisplay>(STDOUT_FILENO, false, style);
  const int descriptor = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return std::make_unique<TerminalDisplay>(descriptor, true, style);
}

}  // namespace kestrel
