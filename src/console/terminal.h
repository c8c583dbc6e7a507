// The terminal a console paints on, as the console needs it: where the bytes go, its size, and
// whether its picture must be painted anew. The system's terminal device stands behind it.
#pragma once

#include "console/byte_sink.h"

namespace kestrel {

class Terminal : public ByteSink {
 public:
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  // True once after the terminal lost its picture or changed its size (the program was stopped and
  // continued, the window was resized): the console then paints the whole picture at the new size.
  virtual bool takeRepaint() = 0;
  // Whether takeRepaint would answer true, without taking it.
  virtual bool repaintWanted() const = 0;
};

}  // namespace kestrel
