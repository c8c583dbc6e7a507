// The profiling part of KESTRELP.EXE, KESTREL.EXE built to tell where a run spends its time: before the
// program starts, the timer chip is set to interrupt every kDivisor of its counts (about 8,000 times a
// second) and profile_tick.S counts where each interrupt found the program; as it ends, the timer is
// set back and PROFILE.BIN gets the counts: a word for the samples outside the program's code, a word
// each for the program's own INT 21h and INT 10h calls, then a word for each 16 bytes of the code,
// from offset 0. bench/dos_run.sh names the functions.
#include <cstdint>

#include "platform/dos/dos_calls.h"

extern "C" void __profile_tick();
extern "C" void __profile_dos();
extern "C" void __profile_video();
extern "C" std::uint16_t __profile_samples[2048];
extern "C" std::uint16_t __profile_outside;
extern "C" std::uint16_t __profile_dos_calls;
extern "C" std::uint16_t __profile_video_calls;
extern "C" std::uint16_t __profile_divisor;
extern "C" std::uint32_t __profile_previous;
extern "C" std::uint32_t __profile_dos_previous;
extern "C" std::uint32_t __profile_video_previous;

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

// Vector `number` to `handler`, the one it replaces kept in `previous` (in the code segment).
void hook(std::uint8_t number, void (*handler)(), std::uint32_t* previous) {
  const std::uint16_t code = codeSegment();
  const std::uint32_t replaced = dos::vector(number);
  dos::pokeWord(code, offsetOf(previous), static_cast<std::uint16_t>(replaced));
  dos::pokeWord(code, static_cast<std::uint16_t>(offsetOf(previous) + 2), static_cast<std::uint16_t>(replaced >> 16));
  setVector(number, code, offsetOf(reinterpret_cast<const void*>(handler)));
}

void unhook(std::uint8_t number, const std::uint32_t* previous) {
  const std::uint16_t code = codeSegment();
  setVector(number, dos::peekWord(code, static_cast<std::uint16_t>(offsetOf(previous) + 2)),
            dos::peekWord(code, offsetOf(previous)));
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
  dos::pokeWord(codeSegment(), offsetOf(&__profile_divisor), kDivisor);
  hook(0x08, __profile_tick, &__profile_previous);
  hook(0x21, __profile_dos, &__profile_dos_previous);
  hook(0x10, __profile_video, &__profile_video_previous);
  setTimer(kDivisor);
}

extern "C" void __dos_measure_end(const char*, const char*, const char*, const char*) {
  setTimer(0);
  unhook(0x10, &__profile_video_previous);
  unhook(0x21, &__profile_dos_previous);
  unhook(0x08, &__profile_previous);
  const std::uint16_t code = codeSegment();
  static std::uint16_t counts[3 + 2048];
  counts[0] = dos::peekWord(code, offsetOf(&__profile_outside));
  counts[1] = dos::peekWord(code, offsetOf(&__profile_dos_calls));
  counts[2] = dos::peekWord(code, offsetOf(&__profile_video_calls));
  for (std::uint16_t at = 0; at < 2048; ++at) {
    counts[3 + at] = dos::peekWord(code, static_cast<std::uint16_t>(offsetOf(__profile_samples) + 2 * at));
  }
  static const char kName[] = "PROFILE.BIN";
  dos::Registers opened = dos::int21({.ax = 0x3D01, .dx = offsetOf(kName)});
  if (opened.carry) opened = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(kName)});
  if (opened.carry) return;
  (void)dos::int21({.ax = 0x4202, .bx = opened.ax});
  (void)dos::int21({.ax = 0x4000, .bx = opened.ax, .cx = sizeof counts, .dx = offsetOf(counts)});
  (void)dos::int21({.ax = 0x3E00, .bx = opened.ax});
}
