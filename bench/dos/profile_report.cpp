// The profiling part of KESTRELP.EXE, KESTREL.EXE built to tell where a run spends its time: before the
// program starts, the timer chip is set to interrupt every kDivisor of its counts (about 8,000 times a
// second) and profile_tick.S counts where each interrupt found the program; as it ends, the timer is
// set back and PROFILE.BIN gets the counts: a word for the samples outside the program's code, then a
// word for each 16 bytes of the code, from offset 0. bench/dos_profile.sh names the functions.
#include <cstdint>

#include "platform/dos/dos_calls.h"

extern "C" void __profile_tick();
extern "C" std::uint16_t __profile_samples[2048];
extern "C" std::uint16_t __profile_outside;
extern "C" std::uint16_t __profile_divisor;
extern "C" std::uint32_t __profile_previous;

namespace {

namespace dos = kestrel::dos;

constexpr std::uint16_t kDivisor = 149;  // 1,193,182 / 149: 8,008 a second

std::uint16_t codeSegment() {
  std::uint16_t code;
  asm volatile("mov %%cs, %0" : "=r"(code));
  return code;
}

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void setVector(std::uint8_t number, std::uint16_t segment, std::uint16_t offset) {
  asm volatile("pushw %%ds\n\tmov %[segment], %%ds\n\tint $0x21\n\tpopw %%ds"
               :
               : "a"(static_cast<std::uint16_t>(0x2500 | number)), "d"(offset), [segment] "r"(segment)
               : "memory");
}

void setTimer(std::uint16_t divisor) {
  asm volatile(
      "cli\n\tmovb $0x36, %%al\n\toutb %%al, $0x43\n\tmovw %[divisor], %%ax\n\toutb %%al, $0x40\n\tmovb %%ah, "
      "%%al\n\toutb %%al, $0x40\n\tsti"
      :
      : [divisor] "r"(divisor)
      : "eax", "memory");
}
}  // namespace

extern "C" void __dos_measure_start(char*, char*) {
  const std::uint16_t code = codeSegment();
  const std::uint32_t previous = dos::vector(0x08);
  dos::pokeWord(code, offsetOf(&__profile_previous), static_cast<std::uint16_t>(previous));
  dos::pokeWord(code, static_cast<std::uint16_t>(offsetOf(&__profile_previous) + 2),
                static_cast<std::uint16_t>(previous >> 16));
  dos::pokeWord(code, offsetOf(&__profile_divisor), kDivisor);
  setVector(0x08, code, offsetOf(reinterpret_cast<const void*>(__profile_tick)));
  setTimer(kDivisor);
}

extern "C" void __dos_measure_end(const char*, const char*, const char*, const char*) {
  setTimer(0);
  const std::uint16_t code = codeSegment();
  const std::uint32_t previous = (static_cast<std::uint32_t>(dos::peekWord(code, offsetOf(&__profile_previous) + 2))
                                  << 16) |
                                 dos::peekWord(code, offsetOf(&__profile_previous));
  setVector(0x08, static_cast<std::uint16_t>(previous >> 16), static_cast<std::uint16_t>(previous));
  static std::uint16_t counts[2049];
  counts[0] = dos::peekWord(code, offsetOf(&__profile_outside));
  for (std::uint16_t at = 0; at < 2048; ++at) {
    counts[1 + at] = dos::peekWord(code, static_cast<std::uint16_t>(offsetOf(__profile_samples) + 2 * at));
  }
  static const char kName[] = "PROFILE.BIN";
  dos::Registers opened = dos::int21({.ax = 0x3D01, .dx = offsetOf(kName)});
  if (opened.carry) opened = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(kName)});
  if (opened.carry) return;
  dos::int21({.ax = 0x4202, .bx = opened.ax});
  dos::int21({.ax = 0x4000, .bx = opened.ax, .cx = sizeof counts, .dx = offsetOf(counts)});
  dos::int21({.ax = 0x3E00, .bx = opened.ax});
}
