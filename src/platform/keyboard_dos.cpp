#include "ports/keyboard.h"

#include "platform/dos/dos_calls.h"
#include "platform/terminal_probes.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer: five BIOS ticks.
constexpr std::uint32_t kPauseTicks = 5;

class DosKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return standardInputIsTerminal() && standardOutputIsTerminal(); }

  // The BIOS reads the key: nothing is echoed, and an extended key (an arrow) is one key.
  void awaitKey(FunctionRef<void()> onWake) override {
    const std::uint32_t start = dos::biosTicks();
    while (dos::biosTicks() - start < kPauseTicks) {
    }
    onWake();
    while (dos::keyWaiting()) (void)dos::readKey();  // keys typed ahead
    (void)dos::readKey();
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static DosKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
