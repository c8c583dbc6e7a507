// The terminal the screen is painted on.
//
// Opening it hides the cursor; closing it resets the colours and shows the cursor again, and so does
// any signal that ends the program (see signals.h). The screen is not cleared on the way out: the
// last picture stays. A PC screen's display page has no counterpart on these terminals, so only the
// cursor and colours are given back.
#pragma once

#include <memory>

#include "console/byte_sink.h"

namespace kestrel {

class Terminal : public ByteSink {
 public:
  virtual int rows() const = 0;
  virtual int columns() const = 0;
};

// Standard output when it is a terminal, otherwise the controlling terminal; null when there is none
// (a job run by cron, say).
std::unique_ptr<Terminal> openTerminal(bool standardOutputIsTerminal);

}  // namespace kestrel
