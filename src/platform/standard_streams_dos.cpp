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

}  // namespace kestrel
