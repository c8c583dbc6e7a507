// The text console the run paints on: 80 columns by 25 rows, rows and columns counted from 1, the 16
// IBM PC text colours. What stands behind it (a terminal, or standard output when that is redirected)
// is chosen once at start-up.
#pragma once

#include <string_view>

namespace kestrel {

// The colours by their IBM PC numbers; the attribute of a cell is foreground + 16 x background.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
}  // namespace colour

class TextConsole {
 public:
  virtual ~TextConsole() = default;

  // Blanks every row in the current colours and puts the cursor at row 1, column 1.
  virtual void clear() = 0;
  // Foreground 0-15 and background 0-7, for everything written afterwards.
  virtual void setColour(int foreground, int background) = 0;
  virtual void moveTo(int row, int column) = 0;
  // Puts the bytes on the screen from the cursor onwards and moves the cursor past them.
  virtual void write(std::string_view text) = 0;
  // write(text), then a line end: the cursor goes to column 1 of the next row, painting nothing.
  virtual void writeLine(std::string_view text) = 0;
  // Blanks the screen from the cursor to the end of its row in the current colours; the cursor stays.
  // Text sent to standard output is not touched.
  virtual void eraseToEndOfLine() = 0;
  // The picture is whole here (no status block is half written): it is shown if a frame is due, at
  // most 25 frames a second.
  virtual void frameDone() = 0;
  // Before a step that may block (an open, a read, a write, starting a program): the picture is
  // shown now as it stands, and painted anew if the screen lost it, so that a wait shows no stale
  // picture. Redirected text is not sent.
  virtual void paintPending() = 0;
  // Sends out whatever is still held back, waiting for a screen that takes nothing now: for when the
  // files are done (before the interpreter starts, before the key wait, at the end).
  virtual void flush() = 0;
};

}  // namespace kestrel
