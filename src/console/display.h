// What shows the screen model to a person: a terminal that takes VT sequences, or a console of cells.
#pragma once

#include "console/screen_model.h"

namespace kestrel {

class Display {
 public:
  virtual ~Display() = default;
  // Makes what the person sees equal to `model`, the bells it sounded included.
  virtual void show(ScreenModel& model) = 0;
};

}  // namespace kestrel
