#include "platform/terminal_probes.h"

#include <cstdint>

#include "platform/dos/dos_calls.h"

namespace kestrel {
namespace {

// Whether a handle is the console device: IOCTL 4400h says a device (bit 7) that is the console's
// input (bit 0) or output (bit 1). A file or the printer is not.
bool isConsole(std::uint16_t handle) {
  const dos::Registers info = dos::deviceInfo(handle);
  return !info.carry && (info.dx & 0x80) != 0 && (info.dx & 0x03) != 0;
}

}  // namespace

bool standardInputIsTerminal() { return isConsole(0); }
bool standardOutputIsTerminal() { return isConsole(1); }

}  // namespace kestrel
