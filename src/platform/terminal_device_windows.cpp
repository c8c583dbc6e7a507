#include "platform/terminal_device.h"

#include <string>

#include <windows.h>

#include "platform/signals.h"

namespace kestrel {
namespace {

constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kRestore[] = "\x1b[0m\x1b[?25h";

// The console the picture is painted on, with what it had before, for the way out. Read by the
// control handler, which Windows runs on a thread of its own.
struct ConsoleState {
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
};
ConsoleState gState;
volatile LONG gRestored = 1;

void sendWide(HANDLE output, std::string_view utf8) {
  if (utf8.empty()) return;
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  DWORD written = 0;
  ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void restoreConsole() {
  if (::InterlockedExchange(&gRestored, 1) != 0) return;
  sendWide(gState.output, kRestore);
  ::SetConsoleCursorInfo(gState.output, &gState.cursor);
  ::SetConsoleMode(gState.output, gState.mode);
}

class WindowsTerminal final : public Terminal {
 public:
  WindowsTerminal(HANDLE output, bool owned) : output_(output), owned_(owned) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(output_, &info)) {
      rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
      columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    }
    gState.output = output_;
    ::GetConsoleMode(output_, &gState.mode);
    ::GetConsoleCursorInfo(output_, &gState.cursor);
    gRestored = 0;
    ::SetConsoleMode(output_, gState.mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    setTerminalActions(Restorer::screen, restoreConsole, nullptr);
    put(kHideCursor);
  }

  ~WindowsTerminal() override {
    restoreConsole();
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    if (owned_) ::CloseHandle(output_);
  }

  void put(std::string_view bytes) override { sendWide(output_, bytes); }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  bool takeRepaint() override { return false; }

 private:
  HANDLE output_;
  bool owned_;
  int rows_ = 25;
  int columns_ = 80;
};

}  // namespace

std::unique_ptr<Terminal> openTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return std::make_unique<WindowsTerminal>(::GetStdHandle(STD_OUTPUT_HANDLE), false);
  const HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return nullptr;
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) {
    ::CloseHandle(console);
    return nullptr;
  }
  return std::make_unique<WindowsTerminal>(console, true);
}

}  // namespace kestrel
