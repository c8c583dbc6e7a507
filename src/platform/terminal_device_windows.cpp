#include "platform/terminal_device.h"

#include <algorithm>
#include <array>
#include <vector>

#include <windows.h>

#include "console/code_page_437.h"
#include "platform/signals.h"

namespace kestrel {
namespace {

// The console the picture is painted on and its cursor as it was found, for the way out. The control
// handler, which Windows runs on a thread of its own, restores it under the lock, and no frame is
// written once it has.
struct ConsoleState {
  HANDLE output = INVALID_HANDLE_VALUE;
  CONSOLE_CURSOR_INFO cursor{};
  bool restored = true;
};
ConsoleState gState;
SRWLOCK gLock = SRWLOCK_INIT;

void restoreConsole() {
  ::AcquireSRWLockExclusive(&gLock);
  if (!gState.restored) {
    gState.restored = true;
    ::SetConsoleCursorInfo(gState.output, &gState.cursor);
  }
  ::ReleaseSRWLockExclusive(&gLock);
}

// The console's cells are the PC screen's: a character and an attribute whose bits are the PC's
// colours, so each model cell is written as it is, with the Unicode form of its glyph. Only the
// rectangle that holds the changed cells is written in a frame.
class ConsoleDisplay final : public Display {
 public:
  ConsoleDisplay(HANDLE output, bool owned) : output_(output), owned_(owned) {
    shown_.fill(kUnknownCell);
    CONSOLE_CURSOR_INFO cursor{};
    ::GetConsoleCursorInfo(output_, &cursor);
    ::AcquireSRWLockExclusive(&gLock);
    gState.output = output_;
    gState.cursor = cursor;
    gState.restored = false;
    ::ReleaseSRWLockExclusive(&gLock);
    setTerminalActions(Restorer::screen, restoreConsole, nullptr);
    CONSOLE_CURSOR_INFO hidden = cursor;
    hidden.bVisible = FALSE;
    ::SetConsoleCursorInfo(output_, &hidden);
  }

  ~ConsoleDisplay() override {
    restoreConsole();
    setTerminalActions(Restorer::screen, nullptr, nullptr);
    if (owned_) ::CloseHandle(output_);
  }

  void show(ScreenModel& model) override {
    ::AcquireSRWLockExclusive(&gLock);
    if (!gState.restored) paint(model);
    ::ReleaseSRWLockExclusive(&gLock);
  }

 private:
  void paint(ScreenModel& model) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return;
    // The picture starts at the top left of the visible window; a smaller window clips it.
    const SMALL_RECT window = info.srWindow;
    const int windowRows = window.Bottom - window.Top + 1;
    const int windowColumns = window.Right - window.Left + 1;
    if (windowRows != windowRows_ || windowColumns != windowColumns_ || window.Left != left_ || window.Top != top_) {
      windowRows_ = windowRows;
      windowColumns_ = windowColumns;
      left_ = window.Left;
      top_ = window.Top;
      shown_.fill(kUnknownCell);
    }
    const int rows = std::min(windowRows, ScreenModel::kRows);
    const int columns = std::min(windowColumns, ScreenModel::kColumns);
    const int first = rowsAboveView(model, windowRows);
    if (first != first_) {
      first_ = first;
      shown_.fill(kUnknownCell);
    }

    if (model.clears() != clearsSeen_) {
      clearsSeen_ = model.clears();
      clearWindow(model.clearAttribute());
      shown_.fill(Cell{' ', model.clearAttribute()});
    }

    int top = rows + 1, bottom = 0, leftmost = columns + 1, rightmost = 0;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        if (model.at(row + first_, column) == shownAt(row, column)) continue;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        leftmost = std::min(leftmost, column);
        rightmost = std::max(rightmost, column);
      }
    }
    if (bottom > 0) writeCells(model, top, bottom, leftmost, rightmost);

    if (model.takeBells() > 0) ::MessageBeep(MB_OK);
    const int cursorRow = model.cursorRow() - first_;
    if (cursorRow <= rows && model.cursorColumn() <= columns) {
      ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(left_ + model.cursorColumn() - 1),
                                                static_cast<SHORT>(top_ + cursorRow - 1)});
    }
  }

  void writeCells(const ScreenModel& model, int top, int bottom, int leftmost, int rightmost) {
    const int width = rightmost - leftmost + 1;
    const int height = bottom - top + 1;
    cells_.resize(static_cast<std::size_t>(width * height));
    for (int row = top; row <= bottom; ++row) {
      for (int column = leftmost; column <= rightmost; ++column) {
        const Cell& cell = model.at(row + first_, column);
        CHAR_INFO& out = cells_[static_cast<std::size_t>((row - top) * width + column - leftmost)];
        out.Char.UnicodeChar = static_cast<WCHAR>(glyphPoint(cell.character));
        out.Attributes = cell.attribute;
        shownAt(row, column) = cell;
      }
    }
    SMALL_RECT region{static_cast<SHORT>(left_ + leftmost - 1), static_cast<SHORT>(top_ + top - 1),
                      static_cast<SHORT>(left_ + rightmost - 1), static_cast<SHORT>(top_ + bottom - 1)};
    ::WriteConsoleOutputW(output_, cells_.data(), COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                          COORD{0, 0}, &region);
  }

  // Blanks the whole visible window, as a clear of the screen does.
  void clearWindow(std::uint8_t attribute) {
    for (int row = 0; row < windowRows_; ++row) {
      const COORD start{left_, static_cast<SHORT>(top_ + row)};
      DWORD done = 0;
      ::FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(windowColumns_), start, &done);
      ::FillConsoleOutputAttribute(output_, attribute, static_cast<DWORD>(windowColumns_), start, &done);
    }
  }

  Cell& shownAt(int row, int column) {
    return shown_[static_cast<std::size_t>((row - 1) * ScreenModel::kColumns + column - 1)];
  }

  HANDLE output_;
  bool owned_;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kColumns> shown_{};  // by window row and column
  std::vector<CHAR_INFO> cells_;
  unsigned clearsSeen_ = 0;
  int windowRows_ = 0;
  int windowColumns_ = 0;
  SHORT left_ = 0;
  SHORT top_ = 0;
  int first_ = 0;  // the model rows above the window's first row
};

}  // namespace

std::unique_ptr<Display> openDisplay(bool standardOutputIsTerminal, RenderStyle) {
  if (standardOutputIsTerminal) return std::make_unique<ConsoleDisplay>(::GetStdHandle(STD_OUTPUT_HANDLE), false);
  const HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return nullptr;
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) {
    ::CloseHandle(console);
    return nullptr;
  }
  return std::make_unique<ConsoleDisplay>(console, true);
}

}  // namespace kestrel
