// The DOS and BIOS services the DOS program's platform files use: software interrupts with their
// registers, and bytes and words of memory outside the data segment (the PSP, the environment, the
// BIOS data area, video memory), reached through FS, which the compiler itself never uses.
#pragma once

#include <cstdint>

namespace kestrel::dos {

// The registers a call gives and gets back: SI is given only (no call here reads an answer from it),
// and SI and DI are lost to the call. DOS's answer is in them, so a call whose answer is dropped says
// so with a cast to void.
struct [[nodiscard]] Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  bool carry = false;
};

// DS, ES and EBP are kept: INT 21h 59h destroys DS and ES, some BIOSes BP, and the compiler's own
// string instructions take ES to be DS.
template <int Interrupt>
inline Registers call(Registers r) {
  std::uint8_t carry = 0;
  std::uint16_t si = r.si;
  asm volatile(
      "pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\tint %[number]\n\tpopw %%es\n\tpopw %%ds\n\tpopl %%ebp\n\tsetc "
      "%[carry]"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(si), [carry] "=qm"(carry)
      : [number] "i"(Interrupt)
      : "memory", "cc", "edi");
  r.carry = carry != 0;
  return r;
}

inline Registers int21(Registers r) { return call<0x21>(r); }
inline Registers int10(Registers r) { return call<0x10>(r); }
inline Registers int16(Registers r) { return call<0x16>(r); }

// The offset in the data segment of `pointer`, as DS:DX and DS:SI take it.
inline std::uint16_t dataOffset(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// The INT 21h calls the DOS platform files make more than once, by name. Each gives DOS's answer: the
// carry set on failure, with the error code in AX.
// 3Dh: opens `name` with `mode` (access in bits 0-2, sharing in bits 4-6); AX: the handle.
inline Registers openFile(const char* name, std::uint8_t mode) {
  return int21({.ax = static_cast<std::uint16_t>(0x3D00 | mode), .dx = dataOffset(name)});
}
// 3Ch: creates `name` empty, with `attributes`, or empties it; AX: the handle, in compatibility mode.
inline Registers createFile(const char* name, std::uint16_t attributes) {
  return int21({.ax = 0x3C00, .cx = attributes, .dx = dataOffset(name)});
}
// 3Eh: closes `handle`.
inline Registers closeHandle(std::uint16_t handle) { return int21({.ax = 0x3E00, .bx = handle}); }
// 40h: writes `count` bytes from `bytes` at the handle's position (none: cuts the file there, where the
// file system does so); AX: how many it took.
inline Registers writeHandle(std::uint16_t handle, const void* bytes, std::uint16_t count) {
  return int21({.ax = 0x4000, .bx = handle, .cx = count, .dx = dataOffset(bytes)});
}
// 41h: deletes `name`.
inline Registers deleteFile(const char* name) { return int21({.ax = 0x4100, .dx = dataOffset(name)}); }
// 46h: makes `target` a second handle of the file that `handle` has open.
inline Registers duplicateHandle(std::uint16_t handle, std::uint16_t target) {
  return int21({.ax = 0x4600, .bx = handle, .cx = target});
}
// 4400h: the device information of `handle`, in DX (bit 7: a device; bits 0-5: a file's drive).
inline Registers deviceInfo(std::uint16_t handle) { return int21({.ax = 0x4400, .bx = handle}); }

inline std::uint8_t peekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("mov %[segment], %%fs\n\tmovb %%fs:(%[offset]), %[value]"
               : [value] "=q"(value)
               : [segment] "r"(segment), [offset] "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

inline std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("mov %[segment], %%fs\n\tmovw %%fs:(%[offset]), %[value]"
               : [value] "=r"(value)
               : [segment] "r"(segment), [offset] "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

inline void pokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  asm volatile("mov %[segment], %%fs\n\tmovw %[value], %%fs:(%[offset])"
               :
               : [segment] "r"(segment), [offset] "r"(static_cast<std::uint32_t>(offset)), [value] "r"(value)
               : "memory");
}

// Copies `words` words from `from`, in the data segment, to `segment`:`offset` with the string
// instruction (REP MOVSW): a row of cells into video memory in one go.
inline void copyWords(std::uint16_t segment, std::uint16_t offset, const void* from, std::uint16_t words) {
  std::uint32_t to = offset;
  auto source = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(from));
  std::uint32_t count = words;
  asm volatile("pushw %%es\n\tmov %[segment], %%es\n\trep movsw\n\tpopw %%es"
               : "+D"(to), "+S"(source), "+c"(count)
               : [segment] "r"(segment)
               : "memory");
}

// Interrupt vector `number` (INT 21h 35h, which answers in ES:BX) as segment << 16 | offset.
inline std::uint32_t vector(std::uint8_t number) {
  std::uint16_t segment;
  std::uint16_t offset;
  asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %[segment]\n\tpopw %%es"
               : [segment] "=r"(segment), "=b"(offset)
               : "a"(static_cast<std::uint16_t>(0x3500 | number))
               : "memory");
  return static_cast<std::uint32_t>(segment) << 16 | offset;
}

// The program's PSP and data segments, set by the start-up.
extern "C" std::uint16_t __dos_psp;
inline std::uint16_t dataSegment() {
  std::uint16_t segment;
  asm volatile("mov %%ds, %0" : "=r"(segment));
  return segment;
}

// The parameter block of INT 21h 4B00h for a program that inherits the environment: the command tail
// `tail` (a length byte, the bytes, CR) in the data segment, and the PSP's own file control blocks.
struct [[gnu::packed]] ExecParameters {
  std::uint16_t environment = 0;
  std::uint16_t tailOffset = 0;
  std::uint16_t tailSegment = 0;
  std::uint16_t fcb1Offset = 0x5C;
  std::uint16_t fcb1Segment = 0;
  std::uint16_t fcb2Offset = 0x6C;
  std::uint16_t fcb2Segment = 0;
};

inline ExecParameters execParameters(const char* tail) {
  ExecParameters parameters;
  parameters.tailOffset = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(tail));
  parameters.tailSegment = dataSegment();
  parameters.fcb1Segment = __dos_psp;
  parameters.fcb2Segment = __dos_psp;
  return parameters;
}

// The BIOS tick count, 18.2 a second, which the timer interrupt writes: both halves are read with
// interrupts off, so that no tick falls between them, and the flags are given back as they were.
inline std::uint32_t biosTicks() {
  std::uint16_t low;
  std::uint16_t high;
  asm volatile("pushfw\n\tcli\n\tmov %[segment], %%fs\n\tmovw %%fs:0x6C, %[low]\n\tmovw %%fs:0x6E, %[high]\n\tpopfw"
               : [low] "=r"(low), [high] "=r"(high)
               : [segment] "r"(std::uint16_t{0x40})
               : "memory");
  return static_cast<std::uint32_t>(high) << 16 | low;
}

}  // namespace kestrel::dos
