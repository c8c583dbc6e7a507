#include "platform/terminal_device.h"

#include <utility>

#include "platform/dos/dos_calls.h"
#include "platform/dos/screen_mode.h"
#include "platform/signals.h"

namespace kestrel {
namespace {

// The cursor and the video mode as the program found them, for the way out (Ctrl-C included).
std::uint16_t gCursorShape = 0;
std::uint8_t gPage = 0;
std::uint8_t gMode = 0;
bool gCursorHidden = false;
bool gPictureLost = false;

// The one call that sets the cursor's shape (INT 10h 01h): the program has no room for a copy at each
// place that sets it.
[[gnu::noinline]] void setCursorShape(std::uint16_t shape) { (void)dos::setCursorShape(shape); }

void hideCursor() {
  gCursorHidden = true;
  setCursorShape(0x2000);  // start line bit 5: no cursor
}

void showCursorAgain() {
  if (!gCursorHidden) return;
  gCursorHidden = false;
  setCursorShape(gCursorShape);
}

// The PC's text screen: video memory at B800:0000 (B000:0000 on a monochrome adapter, mode 7), a
// word a cell, the character in its low byte and the attribute in its high one, on the display page
// in use; its size from the BIOS data area, so that a screen of 43 or 50 rows shows the picture at
// its top left.
class VideoMemory final : public CellScreen {
 public:
  VideoMemory() {
    const dos::Registers mode = dos::videoState();
    gMode = static_cast<std::uint8_t>(mode.ax & 0x7F);
    segment_ = gMode == 7 ? 0xB000 : 0xB800;
    gPage = static_cast<std::uint8_t>(mode.bx >> 8);
    gCursorShape = dos::cursorOf(gPage).cx;
    setTerminalActions(Restorer::screen, showCursorAgain, nullptr);
  }
  ~VideoMemory() override {
    showCursorAgain();
    setTerminalActions(Restorer::screen, nullptr, nullptr);
  }

  CellWindow window() override {
    const int columns = dos::peekWord(0x40, 0x4A);
    const int lastRow = dos::peekByte(0x40, 0x84);  // EGA and later; 0 before them
    const int rows = lastRow >= 24 ? lastRow + 1 : 25;
    return {rows, columns > 0 ? columns : 80, 0, 0};
  }

  // A cell is video memory's word as it stands (the character, then the attribute), so each row of
  // the area is copied in one string move.
  void writeCells(CellArea area, const Cell* cells, std::size_t stride) override {
    static_assert(sizeof(Cell) == 2);
    const std::uint16_t pageStart = dos::peekWord(0x40, 0x4E);
    const int columns = window().columns;
    for (int row = area.top; row <= area.bottom; ++row) {
      const auto at = static_cast<std::uint16_t>(pageStart + ((row - 1) * columns + (area.left - 1)) * 2);
      dos::copyWords(segment_, at, cells, static_cast<std::uint16_t>(area.columns()));
      cells += stride;
    }
  }

  void placeCursor(int row, int column) override {
    (void)dos::placeCursor(gPage, static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
  }

  void showCursor(bool visible) override {
    if (visible) {
      showCursorAgain();
      return;
    }
    hideCursor();
  }

  // The BIOS's teletype output sounds the bell for 07 and moves nothing.
  bool takePictureLost() override { return std::exchange(gPictureLost, false); }
  bool pictureLost() const override { return gPictureLost; }

  void bell() override { (void)dos::teletype('\a', gPage); }

 private:
  std::uint16_t segment_ = 0xB800;
};

}  // namespace

[[gnu::noinline]] bool dos::restoreScreenMode() {
  if (gMode == 0 || (dos::videoState().ax & 0x7F) == gMode) return false;
  (void)dos::setVideoMode(gMode);  // which clears the screen and shows the cursor
  if (gCursorHidden) hideCursor();
  gPictureLost = true;
  return true;
}

// Video memory is always there, whether standard output is redirected or not.
ScreenDevice openScreenDevice(bool) {
  ScreenDevice device;
  device.cells = std::make_unique<VideoMemory>();
  return device;
}

}  // namespace kestrel
