#include "platform/standard_streams.h"

#include <span>

#include "platform/dos/dos_calls.h"
#include "platform/system_calls.h"

namespace kestrel {
namespace {

class StandardStream final : public ByteSink {
 public:
  explicit StandardStream(FileHandle handle) : handle_(handle) {}
  void put(std::string_view bytes) override { writeAll(handle_, std::as_bytes(std::span(bytes))); }

 private:
  FileHandle handle_;
};

}  // namespace

ByteSink& standardOutput() {
  static StandardStream output(1);
  return output;
}

ByteSink& standardError() {
  static StandardStream error(2);
  return error;
}

// A parent may have closed handle 0, 1 or 2 before it started the program (DOS then gives that number
// to the next file opened, the control file, and the screen's text would land in it): each of them that
// is not open ("invalid handle" to IOCTL 4400h) is opened on NUL first, put in its place with 46h.
void ensureStandardDescriptors() {
  static const char kNull[] = "NUL";
  for (std::uint16_t handle = 0; handle < 3; ++handle) {
    const dos::Registers info = dos::int21({.ax = 0x4400, .bx = handle});
    if (!info.carry || info.ax != 0x06) continue;
    const dos::Registers opened =
        dos::int21({.ax = 0x3D02, .dx = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(kNull))});
    if (opened.carry || opened.ax == handle) continue;
    dos::int21({.ax = 0x4600, .bx = opened.ax, .cx = handle});
    dos::int21({.ax = 0x3E00, .bx = opened.ax});
  }
}

bool writeStandardOutput(std::string_view text) {
  return writeAll(1, std::as_bytes(std::span(text))) == ErrorClass::none;
}

}  // namespace kestrel
