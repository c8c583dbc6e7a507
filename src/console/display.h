// What shows the screen model to a person: a terminal that takes VT sequences, or a console of cells.
#pragma once

#include <algorithm>

#include "console/screen_model.h"

namespace kestrel {

// Never produced by a model (its backgrounds are 0-7), so a cell a display has forgotten differs from
// every real one and is painted again.
inline constexpr Cell kUnknownCell{0, 0xFF};

// The model rows above the first row a view of `viewRows` rows shows: a view with fewer rows than the
// screen shows the rows up to the cursor's, so that the line being written stays in sight.
inline int rowsAboveView(const ScreenModel& model, int viewRows) {
  return std::max(0, model.cursorRow() - viewRows);
}

class Display {
 public:
  virtual ~Display() = default;
  // Makes what the person sees equal to `model`, the bells it sounded included, as far as the device
  // takes it now, without waiting; false when part of it is still to go (a terminal whose output is
  // stopped), and it is then sent with a later frame.
  virtual bool show(ScreenModel& model) = 0;
  // Waits until the device has taken everything shown so far.
  virtual void waitShown() {}
  // Whether the screen lost its picture or changed its size, so that it must be painted anew.
  virtual bool stale() const { return false; }
};

}  // namespace kestrel
