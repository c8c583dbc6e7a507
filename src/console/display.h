// What shows the screen model to a person: a terminal that takes VT sequences, or a screen of cells.
#pragma once

#include "console/screen_model.h"

namespace kestrel {

class Display {
 public:
  virtual ~Display() = default;
  // Makes what the person sees equal to `model`, with `bells` bells sounded, as far as the device takes
  // it now, without waiting; false when part of it is still to go (a terminal whose output is stopped),
  // and it is then sent with a later frame, the bells with it.
  virtual bool show(const ScreenModel& model, unsigned bells) = 0;
  // Waits until the device has taken everything shown so far.
  virtual void waitShown() {}
  // Whether the device lost its picture or changed its size (the program was stopped and continued,
  // the window resized), so that it must be painted anew.
  virtual bool pictureLost() const { return false; }
};

}  // namespace kestrel
