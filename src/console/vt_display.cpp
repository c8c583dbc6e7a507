#include "console/vt_display.h"

namespace kestrel {

void VtDisplay::show(ScreenModel& model) {
  if (terminal_.takeRepaint()) {
    renderer_.setTerminalSize(terminal_.rows(), terminal_.columns());
    renderer_.forget();
  }
  renderer_.render(model, out_);
  if (!out_.empty()) terminal_.put(out_);
  out_.clear();
}

}  // namespace kestrel
