// The keyboard, read once in the failure report's pause.
#pragma once

namespace kestrel {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Whether a key can be awaited: standard input and standard output are both terminals.
  virtual bool canAwaitKey() = 0;
  // After a short pause, discards the keys typed ahead and waits for one key, without echo.
  virtual void awaitKey() = 0;
};

Keyboard& platformKeyboard();

}  // namespace kestrel
