// TIMER.EXE, the DOS benchmark's clock: starts the program its command tail names (with the rest of
// the tail) and appends to TIME.TXT how long it ran, in microseconds. The time is the BIOS tick count
// and the timer chip's own counter (channel 0 of the PIT, set for the run to count down once per tick,
// mode 2, instead of the BIOS's twice, mode 3), 1,193,182 counts a second: a resolution of a microsecond
// where the ticks alone give 55 ms.
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_calls.h"

extern "C" [[gnu::regparm(0)]] std::uint32_t __dos_exec(const char* name, const void* parameters);

namespace {

namespace dos = kestrel::dos;

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void out8(std::uint16_t port, std::uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }
std::uint8_t in8(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

// Channel 0 counting down from 65,536 once per BIOS tick.
void setMode(std::uint8_t mode) {
  asm volatile("cli");
  out8(0x43, static_cast<std::uint8_t>(0x30 | mode << 1));  // channel 0, low then high byte
  out8(0x40, 0);
  out8(0x40, 0);
  asm volatile("sti");
}

// The time in counts of the timer chip: ticks x 65,536 and how far the counter has come down. A tick
// that falls between the two readings is read again.
std::uint64_t now() {
  for (;;) {
    asm volatile("cli");
    const std::uint32_t ticks = dos::biosTicks();
    out8(0x43, 0x00);  // latch channel 0
    const std::uint16_t low = in8(0x40);
    const std::uint16_t count = static_cast<std::uint16_t>(low | in8(0x40) << 8);
    const std::uint32_t again = dos::biosTicks();
    asm volatile("sti");
    if (again == ticks) return std::uint64_t{ticks} * 65536 + (65536u - count) % 65536u;
  }
}

}  // namespace

int main(int, char**) {
  // The program: the tail's first word; its tail: the rest.
  char program[80];
  char tail[128];
  const std::uint8_t length = dos::peekByte(dos::__dos_psp, 0x80);
  std::uint8_t at = 0;
  while (at < length && dos::peekByte(dos::__dos_psp, 0x81 + at) == ' ') ++at;
  std::uint8_t used = 0;
  while (at < length && dos::peekByte(dos::__dos_psp, 0x81 + at) != ' ' && used < sizeof program - 1) {
    program[used++] = static_cast<char>(dos::peekByte(dos::__dos_psp, 0x81 + at++));
  }
  program[used] = '\0';
  used = 0;
  for (; at < length; ++at) tail[1 + used++] = static_cast<char>(dos::peekByte(dos::__dos_psp, 0x81 + at));
  tail[0] = static_cast<char>(used);
  tail[1 + used] = '\r';
  const dos::ExecParameters parameters = dos::execParameters(tail);
  setMode(2);
  const std::uint64_t start = now();
  __dos_exec(program, &parameters);
  const std::uint64_t end = now();
  setMode(3);
  // 1,000,000 / 1,193,182 is 54,925 / 65,536 to five digits: a multiplication and a shift, where a
  // division of 64 bits would need a library the program has not.
  const auto microseconds =
      static_cast<std::uint32_t>(static_cast<std::uint32_t>(end - start) * std::uint64_t{54925} >> 16);
  char text[16];
  char* out = text + sizeof text;
  *--out = '\n';
  *--out = '\r';
  std::uint32_t value = microseconds;
  do {
    *--out = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  static const char kName[] = "TIME.TXT";
  dos::Registers opened = dos::int21({.ax = 0x3D01, .dx = offsetOf(kName)});
  if (opened.carry) opened = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(kName)});
  (void)dos::int21({.ax = 0x4202, .bx = opened.ax});
  (void)dos::int21(
      {.ax = 0x4000, .bx = opened.ax, .cx = static_cast<std::uint16_t>(text + sizeof text - out), .dx = offsetOf(out)});
  (void)dos::int21({.ax = 0x3E00, .bx = opened.ax});
  return 0;
}
