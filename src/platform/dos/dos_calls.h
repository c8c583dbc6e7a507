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

// Every DOS and BIOS service the DOS platform files call, by name, each once here. Each gives the
// service's answer: for INT 21h the carry set on failure, with the error code in AX.

// INT 10h 00h: sets video mode `mode`, which clears the screen and shows the cursor.
inline Registers setVideoMode(std::uint8_t mode) { return int10({.ax = mode}); }
// INT 10h 01h: the cursor's shape (start and end lines in CH and CL; CH bit 5: no cursor).
inline Registers setCursorShape(std::uint16_t shape) { return int10({.ax = 0x0100, .cx = shape}); }
// INT 10h 02h: puts the cursor of `page` at `row` and `column`, from 0.
inline Registers placeCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  return int10(
      {.ax = 0x0200, .bx = static_cast<std::uint16_t>(page << 8), .dx = static_cast<std::uint16_t>(row << 8 | column)});
}
// INT 10h 03h: the cursor of `page`; CX: its shape.
inline Registers cursorOf(std::uint8_t page) {
  return int10({.ax = 0x0300, .bx = static_cast<std::uint16_t>(page << 8)});
}
// INT 10h 0Eh: writes `character` on `page` as a teletype (07: the bell, and nothing moves).
inline Registers teletype(char character, std::uint8_t page) {
  return int10({.ax = static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(character)),
                .bx = static_cast<std::uint16_t>(page << 8)});
}
// INT 10h 0Fh: the video mode (AL, bit 7: the screen was not cleared) and the page in use (BH).
inline Registers videoState() { return int10({.ax = 0x0F00}); }
// INT 16h 00h: takes the next key, waiting for one.
inline Registers readKey() { return int16({.ax = 0x0000}); }
// INT 2Fh 150Bh: MSCDEX's drive check: BX ADADh where it answers, AX non-zero for a CD-ROM drive.
inline Registers cdromDriveCheck(std::uint16_t drive) {
  return call<0x2F>({.ax = 0x150B, .bx = 0, .cx = static_cast<std::uint16_t>(drive - 1)});
}
// 19h: the current drive, 0 for A:, in AL.
inline Registers currentDrive() { return int21({.ax = 0x1900}); }
// 36h: the free space of `drive` (1 for A:): AX sectors a cluster (FFFFh: no such drive), BX the free
// clusters, CX bytes a sector.
inline Registers freeSpace(std::uint16_t drive) { return int21({.ax = 0x3600, .dx = drive}); }
// 3Fh: reads up to `count` bytes into `bytes` from the handle's position; AX: how many it read.
inline Registers readHandle(std::uint16_t handle, void* bytes, std::uint16_t count) {
  return int21({.ax = 0x3F00, .bx = handle, .cx = count, .dx = dataOffset(bytes)});
}
// 42h: moves the handle's position to `offset` from the start (0), the position (1) or the end (2);
// DX:AX: the new position.
inline Registers seekHandle(std::uint16_t handle, std::uint8_t from, std::uint32_t offset) {
  return int21({.ax = static_cast<std::uint16_t>(0x4200 | from),
                .bx = handle,
                .cx = static_cast<std::uint16_t>(offset >> 16),
                .dx = static_cast<std::uint16_t>(offset)});
}
// 4300h: the attributes of `name`, in CX.
inline Registers attributesOf(const char* name) { return int21({.ax = 0x4300, .dx = dataOffset(name)}); }
// 4301h: gives `name` the attributes `attributes`.
inline Registers setAttributes(const char* name, std::uint16_t attributes) {
  return int21({.ax = 0x4301, .cx = attributes, .dx = dataOffset(name)});
}
// 4409h: whether `drive` (1 for A:) is remote; the carry set for a drive that does not exist.
inline Registers driveInfo(std::uint16_t drive) { return int21({.ax = 0x4409, .bx = drive}); }
// 47h: the current directory of `drive` (1 for A:), without its drive and root, into the 64 bytes at
// `directory`.
inline Registers currentDirectory(std::uint16_t drive, char* directory) {
  return int21({.ax = 0x4700, .dx = drive, .si = dataOffset(directory)});
}
// 59h: the extended error of the last failed call, in AX.
inline Registers extendedError() { return int21({.ax = 0x5900, .bx = 0}); }
// INT 16h 01h: whether a key waits (the zero flag clear).
inline bool keyWaiting() {
  std::uint16_t ax = 0x0100;
  std::uint8_t none = 0;
  asm volatile("int $0x16\n\tsetz %[none]" : "+a"(ax), [none] "=qm"(none) : : "cc");
  return none == 0;
}
// 25h: points interrupt vector `number` at `handler`, in the code segment.
inline void setVector(std::uint8_t number, void (*handler)()) {
  std::uint16_t code;
  asm volatile("mov %%cs, %0" : "=r"(code));
  const auto offset = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(handler));
  asm volatile("pushw %%ds\n\tmov %[code], %%ds\n\tint $0x21\n\tpopw %%ds"
               :
               : "a"(static_cast<std::uint16_t>(0x2500 | number)), "d"(offset), [code] "r"(code)
               : "memory");
}
// 4Ch: ends the program with `status`.
[[noreturn]] inline void terminate(std::uint8_t status) {
  asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | status)));
  __builtin_unreachable();
}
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
