#include "platform/terminal_device.h"

#include <algorithm>
#include <array>

#include <windows.h>

#include "platform/signals.h"
#include "ports/code_page_437.h"

namespace kestrel {
namespace {

// The console the picture is painted on and its cursor as it was found, for the way out. The control
// handler, which Windows runs on a thread of its own, gives the cursor back under the lock, and no
// cell is written once it has. A critical section, since Windows XP has no slim lock.
struct ConsoleState {
  HANDLE output = INVALID_HANDLE_VALUE;
  CONSOLE_CURSOR_INFO cursor{};
  bool cursorHidden = false;
  bool givenBack = true;
};
ConsoleState gState;
CRITICAL_SECTION gLock;

class Locked {
 public:
  Locked() { ::EnterCriticalSection(&gLock); }
  ~Locked() { ::LeaveCriticalSection(&gLock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

void giveBackConsole() {
  const Locked locked;
  if (gState.givenBack) return;
  gState.givenBack = true;
  if (gState.cursorHidden) ::SetConsoleCursorInfo(gState.output, &gState.cursor);
}

// The console's cells are the PC screen's: a character and an attribute whose bits are the PC's
// colours, so a cell is written with the Unicode form of its glyph and its attribute as it is.
class ConsoleCells final : public CellScreen {
 public:
  ConsoleCells(HANDLE output, bool owned) : output_(output), owned_(owned) {
    static const bool initialised = (::InitializeCriticalSection(&gLock), true);
    (void)initialised;
    CONSOLE_CURSOR_INFO cursor{};
    ::GetConsoleCursorInfo(output_, &cursor);
    {
      const Locked locked;
      gState.output = output_;
      gState.cursor = cursor;
      gState.cursorHidden = false;
      gState.givenBack = false;
    }
    setTerminalActions(Restorer::screen, giveBackConsole, nullptr);
  }

  ~ConsoleCells() override {
    giveBackConsole();
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    if (owned_) ::CloseHandle(output_);
  }

  CellWindow window() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return {};
    const SMALL_RECT& window = info.srWindow;
    window_ = {window.Bottom - window.Top + 1, window.Right - window.Left + 1, window.Top, window.Left};
    return window_;
  }

  // In as many rows at a time as the buffer of CHAR_INFO holds (a blank of a tall window is more).
  void writeCells(CellArea area, const Cell* cells, std::size_t stride) override {
    const int columns = area.columns();
    const int rowsAtOnce = static_cast<int>(out_.size()) / columns;
    for (int top = area.top; top <= area.bottom; top += rowsAtOnce) {
      const int bottom = std::min(area.bottom, top + rowsAtOnce - 1);
      std::size_t next = 0;
      for (int row = top; row <= bottom; ++row) {
        const Cell* from = cells + static_cast<std::size_t>(row - area.top) * stride;
        for (int column = 0; column < columns; ++column, ++next) {
          out_[next].Char.UnicodeChar = static_cast<WCHAR>(glyphPoint(from[column].character));
          out_[next].Attributes = from[column].attribute;
        }
      }
      SMALL_RECT region{x(area.left), y(top), x(area.right), y(bottom)};
      const Locked locked;
      if (gState.givenBack) return;
      ::WriteConsoleOutputW(output_, out_.data(),
                            COORD{static_cast<SHORT>(columns), static_cast<SHORT>(bottom - top + 1)}, COORD{0, 0},
                            &region);
    }
  }

  void placeCursor(int row, int column) override {
    const Locked locked;
    if (!gState.givenBack) ::SetConsoleCursorPosition(output_, COORD{x(column), y(row)});
  }

  void showCursor(bool visible) override {
    if (visible) {
      giveBackConsole();
      return;
    }
    const Locked locked;
    if (gState.givenBack) return;
    CONSOLE_CURSOR_INFO hidden = gState.cursor;
    hidden.bVisible = FALSE;
    ::SetConsoleCursorInfo(output_, &hidden);
    gState.cursorHidden = true;
  }

  void bell() override { ::MessageBeep(MB_OK); }

 private:
  SHORT x(int column) const { return static_cast<SHORT>(window_.left + column - 1); }
  SHORT y(int row) const { return static_cast<SHORT>(window_.top + row - 1); }

  HANDLE output_;
  bool owned_;
  CellWindow window_;
  std::array<CHAR_INFO, kScreenRows * kScreenColumns> out_{};
};

}  // namespace

ScreenDevice openScreenDevice(bool standardOutputIsTerminal) {
  ScreenDevice device;
  if (standardOutputIsTerminal) {
    device.cells = std::make_unique<ConsoleCells>(::GetStdHandle(STD_OUTPUT_HANDLE), false);
    return device;
  }
  const HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return device;
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) {
    ::CloseHandle(console);
    return device;
  }
  device.cells = std::make_unique<ConsoleCells>(console, true);
  return device;
}

}  // namespace kestrel
