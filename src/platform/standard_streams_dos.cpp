#include "platform/standard_streams.h"

#include "platform/dos/dos_calls.h"

namespace kestrel {

StandardStream& standardOutput() {
  static constinit StandardStream output(1);
  return output;
}

StandardStream& standardError() {
  static constinit StandardStream error(2);
  return error;
}

// A parent may have closed handle 0, 1 or 2 before it started the program (DOS then gives that number
// to the next file opened, the control file, and the screen's text would land in it): each of them that
// is not open ("invalid handle" to IOCTL 4400h) is opened on NUL first, put in its place with 46h.
void ensureStandardDescriptors() {
  static const char kNull[] = "NUL";
  for (std::uint16_t handle = 0; handle < 3; ++handle) {
    const dos::Registers info = dos::deviceInfo(handle);
    if (!info.carry || info.ax != 0x06) continue;
    const dos::Registers opened = dos::openFile(kNull, 2);
    if (opened.carry || opened.ax == handle) continue;
    (void)dos::duplicateHandle(opened.ax, handle);
    (void)dos::closeHandle(opened.ax);
  }
}

// Standard error is the console: the screen the run painted, whose cursor (in the BIOS's data area, for
// the page in use) the run's last moves left where they stood, with its output redirected too.
void startErrorLine() {
  const dos::Registers info = dos::deviceInfo(2);
  if (info.carry || (info.dx & 0x82) != 0x82) return;  // a device, and the console's output
  const std::uint8_t page = dos::peekByte(0x40, 0x62);
  if (dos::peekByte(0x40, static_cast<std::uint16_t>(0x50 + page * 2)) != 0) standardError().put("\r\n");
}

}  // namespace kestrel
