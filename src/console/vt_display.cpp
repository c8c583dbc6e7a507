/*
 * Renders each frame into out_ and sends as much as the terminal takes, with sent_ marking where
 * to resume.
 */
#include "console/vt_display.h"

#include "ports/vt_sequences.h"

namespace kestrel {

VtDisplay::VtDisplay(Terminal& terminal, RenderStyle style) : terminal_(terminal), renderer_(style) {
  renderer_.setTerminalSize(terminal.rows(), terminal.columns());
  out_ = vt::kHideCursor;
  sendUnsent();
}

VtDisplay::~VtDisplay() {
  out_ += vt::kGiveBack;
  waitShown();
}

bool VtDisplay::show(const ScreenModel& model, unsigned bells) {
  // Added before the early return, so that bells of a held-back frame are kept: 1 waiting and 2
  // new reach the renderer as 3.
  bells_ += bells;
  if (!sendUnsent()) return false;  // the model keeps its changes for a frame that can go
  // Asked only once the old bytes are gone, so the answer is used by the frame rendered next.
  if (terminal_.takePictureLost()) {
    renderer_.setTerminalSize(terminal_.rows(), terminal_.columns());
    renderer_.forget();
  }
  renderer_.render(model, bells_, out_);
  bells_ = 0;
  return sendUnsent();
}

void VtDisplay::waitShown() {
  while (!sendUnsent()) terminal_.awaitRoom();
}

bool VtDisplay::sendUnsent() {
  if (sent_ < out_.size()) sent_ += terminal_.send(std::string_view(out_).substr(sent_));
  if (sent_ < out_.size()) return false;
  out_.clear();
  sent_ = 0;
  return true;
}

}  // namespace kestrel
