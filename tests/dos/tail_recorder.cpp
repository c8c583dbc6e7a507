// TAILREC.EXE, a DOS test program that stands in for the command interpreter: it writes the command
// tail it was started with (PSP:80h, its length byte and its bytes up to the CR) to TAIL.TXT.
#include <cstdint>

#include "platform/dos/dos_calls.h"

namespace dos = kestrel::dos;

int main(int, char**) {
  static char tail[128];
  const std::uint8_t length = dos::peekByte(dos::__dos_psp, 0x80);
  for (std::uint8_t at = 0; at < length; ++at) tail[at] = static_cast<char>(dos::peekByte(dos::__dos_psp, 0x81 + at));
  const char name[] = "TAIL.TXT";
  const auto offset = [](const void* p) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); };
  const dos::Registers created = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offset(name)});
  if (created.carry) return 1;
  (void)dos::int21({.ax = 0x4000, .bx = created.ax, .cx = length, .dx = offset(tail)});
  (void)dos::int21({.ax = 0x3E00, .bx = created.ax});
  return 0;
}
