// The VT display against a terminal that does not always take what it is sent, as a stopped or slow
// terminal does: the close waits until the terminal has taken the give-back (colours reset, cursor
// shown), however often it is turned away first.
#include "console/vt_display.h"

#include <gtest/gtest.h>

#include "ports/vt_sequences.h"

namespace kestrel {
namespace {

// A terminal that takes nothing of the next `refusals` sends, then everything.
class RefusingTerminal final : public Terminal {
 public:
  std::size_t send(std::string_view bytes) override {
    if (refusals > 0) {
      --refusals;
      return 0;
    }
    taken.append(bytes);
    return bytes.size();
  }
  void awaitRoom() override { ++waits; }
  int rows() const override { return 25; }
  int columns() const override { return 80; }
  bool takePictureLost() override { return false; }
  bool pictureLost() const override { return false; }

  int refusals = 0;
  int waits = 0;
  std::string taken;
};

TEST(VtDisplay, CloseWaitsUntilTheGiveBackIsTaken) {
  for (const int refusals : {1, 3}) {
    SCOPED_TRACE(refusals);
    RefusingTerminal terminal;
    {
      VtDisplay display(terminal, RenderStyle{});
      terminal.refusals = refusals;  // the give-back's sends, as the display closes
    }
    ASSERT_GE(terminal.taken.size(), vt::kGiveBack.size());
    EXPECT_EQ(terminal.taken.substr(terminal.taken.size() - vt::kGiveBack.size()), vt::kGiveBack);
    EXPECT_EQ(terminal.waits, refusals);
  }
}

}  // namespace
}  // namespace kestrel
