#include "ports/keyboard.h"

#include "platform/dos/dos_calls.h"
#include "platform/terminal_probes.h"

namespace kestrel {
namespace {

// Long enough that a key hit just as the run failed is not taken as the answer: five BIOS ticks.
constexpr std::uint32_t kPauseTicks = 5;

bool keyWaiting() {
  // INT 16h 01h: the zero flag is clear when a key waits.
  std::uint16_t ax = 0x0100;
  std::uint8_t none = 0;
  asm volatile("int $0x16\n\tsetz %[none]" : "+a"(ax), [none] "=qm"(none) : : "cc");
  return none == 0;
}

class DosKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return standardInputIsTerminal() && standardOutputIsTerminal(); }

  // The BIOS reads the key: nothing is echoed, and an extended key (an arrow) is one key.
  void awaitKey(FunctionRef<void()> onWake) override {
    const std::uint32_t start = dos::biosTicks();
    while (dos::biosTicks() - start < kPauseTicks) {
    }
    onWake();
    while (keyWaiting()) (void)dos::int16({.ax = 0x0000});  // keys typed ahead
    (void)dos::int16({.ax = 0x0000});
  }
};

}  // namespace

Keyboard& platformKeyboard() {
  static DosKeyboard keyboard;
  return keyboard;
}

}  // namespace kestrel
