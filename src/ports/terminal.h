// The terminal a console paints on, as the console needs it: where the bytes go, its size, and
// whether its picture must be painted anew. The system's terminal device stands behind it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrel {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Sends as much of `bytes` as the terminal takes now, without ever waiting (a terminal whose output
  // is stopped, Ctrl-S, takes nothing), and gives how many it took. Bytes that it can never take,
  // since it has gone (hung up), count as taken.
  virtual std::size_t send(std::string_view bytes) = 0;
  // Waits until the terminal takes bytes again.
  virtual void awaitRoom() = 0;
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  // True once after the terminal lost its picture or changed its size (the program was stopped and
  // continued, the window was resized): the display then paints the whole picture at the new size.
  virtual bool takePictureLost() = 0;
  // Whether takePictureLost would answer true, without taking it.
  virtual bool pictureLost() const = 0;
};

}  // namespace kestrel
