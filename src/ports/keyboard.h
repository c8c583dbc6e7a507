// The keyboard, read once in the failure report's pause.
#pragma once

#include "base/function_ref.h"

namespace kestrel {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Whether a key can be awaited: standard input and standard output are both terminals.
  virtual bool canAwaitKey() = 0;
  // After a short pause, discards the keys typed ahead and waits for one key, without echo; a key that
  // sends several bytes (an arrow, a function key) is taken whole. `onWake` runs whenever the wait is
  // woken by something else (the program continued after a stop, the window resized), so that the
  // picture can be painted again.
  virtual void awaitKey(FunctionRef<void()> onWake) = 0;
};

Keyboard& platformKeyboard();

}  // namespace kestrel
