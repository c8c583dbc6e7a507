// The measuring part of KESTRELM.EXE, KESTREL.EXE built to report what memory a run needed: before the
// program starts, the stack's reserve is filled with a pattern; as it ends, the lowest byte of the
// reserve that no longer holds the pattern is as deep as the stack went. MEM.TXT gets a line a run,
// in hexadecimal offsets of the data segment: the heap's start, the highest it reached and its end
// (where the stack's reserve begins), the lowest the stack reached and its top.
#include <cstdint>
#include <initializer_list>

#include "platform/dos/dos_calls.h"

namespace {

namespace dos = kestrel::dos;

constexpr char kPattern = static_cast<char>(0xA5);

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void appendHex(char*& out, std::uintptr_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kDigits[(value >> shift) & 0xF];
  *out++ = ' ';
}

}  // namespace

extern "C" void __dos_measure_start(char* heapEnd, char*) {
  char* here;
  asm volatile("mov %%esp, %0" : "=r"(here));
  for (char* at = heapEnd; at < here - 64; ++at) *at = kPattern;
}

extern "C" void __dos_measure_end(const char* heapStart, const char* heapPeak, const char* heapEnd,
                                  const char* stackTop) {
  const char* deepest = heapEnd;
  while (deepest < stackTop && *deepest == kPattern) ++deepest;
  char line[32];
  char* out = line;
  for (const void* at :
       {static_cast<const void*>(heapStart), static_cast<const void*>(heapPeak), static_cast<const void*>(heapEnd),
        static_cast<const void*>(deepest), static_cast<const void*>(stackTop)}) {
    appendHex(out, reinterpret_cast<std::uintptr_t>(at));
  }
  *out++ = '\r';
  *out++ = '\n';
  static const char kName[] = "MEM.TXT";
  dos::Registers opened = dos::int21({.ax = 0x3D01, .dx = offsetOf(kName)});
  if (opened.carry) opened = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(kName)});
  if (opened.carry) return;
  (void)dos::int21({.ax = 0x4202, .bx = opened.ax});
  (void)dos::int21({.ax = 0x4000, .bx = opened.ax, .cx = static_cast<std::uint16_t>(out - line), .dx = offsetOf(line)});
  (void)dos::int21({.ax = 0x3E00, .bx = opened.ax});
}
