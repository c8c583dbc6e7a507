// A screen that is a grid of cells, each a code page 437 byte and a PC colour attribute: the Windows
// console, the PC's video memory. The device behind it only moves cells and the cursor; what to write
// is the cell display's business.
#pragma once

#include <cstddef>

#include "ports/cell.h"

namespace kestrel {

// A rectangle of the visible window, rows and columns counted from 1, both ends included.
struct CellArea {
  int top = 1;
  int left = 1;
  int bottom = 0;
  int right = 0;

  int rows() const { return bottom - top + 1; }
  int columns() const { return right - left + 1; }
  friend bool operator==(const CellArea&, const CellArea&) = default;
};

// The visible window: its size, and where it stands on the device (a console window scrolled over its
// buffer stands elsewhere than at the buffer's top left). A window that moved shows other cells.
struct CellWindow {
  int rows = 0;
  int columns = 0;
  int top = 0;
  int left = 0;

  friend bool operator==(const CellWindow&, const CellWindow&) = default;
};

class CellScreen {
 public:
  virtual ~CellScreen() = default;

  virtual CellWindow window() = 0;
  // Writes into `area` of the window the cells from `cells` on, row by row: the area's row r (from 0) is
  // area.columns() cells from cells[r * stride] on. A stride of 0 writes the same cells into every row;
  // a stride of a model row writes the rectangle straight from a grid of the model's shape.
  virtual void writeCells(CellArea area, const Cell* cells, std::size_t stride) = 0;
  // Places the cursor in the window, rows and columns from 1.
  virtual void placeCursor(int row, int column) = 0;
  // Hides the cursor, or shows it again in the shape it had before it was hidden.
  virtual void showCursor(bool visible) = 0;
  virtual void bell() = 0;
  // Whether the device lost what it showed since this was last asked (a program the run started set
  // another video mode, which clears the screen): the next frame is then the whole picture.
  virtual bool takePictureLost() { return false; }
  // Whether takePictureLost would answer true, without taking it.
  virtual bool pictureLost() const { return false; }
};

}  // namespace kestrel
