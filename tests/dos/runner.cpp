// RUNNER.EXE, a DOS test program: starts KESTREL.EXE from the current directory with the rest of this
// program's command tail, as a parent would, and then writes what the run left, for the tests to
// compare: STATUS.TXT (its exit status, from INT 21h 4Dh, in hexadecimal), SCREEN.BIN (the cells of
// page 0, 80 a row, character and attribute, as many rows as the screen has), CURSOR.TXT (the
// cursor's shape before and after, and its row and column after, in hexadecimal) and MODE.TXT (the
// video mode before and after). Its own words come first:
//   key      presses Enter a second after the start, for the failure report's key wait, and writes
//            KEY.TXT: the ticks still to go before that press when the run ended (0000: it came first);
//   ahead    types a key (x) before the start, as a person typing ahead would;
//   break    answers a critical error (INT 24h) and then issues INT 23h half a second after the start,
//            as DOS does on Ctrl-C, and writes the critical error's answer to BREAK.TXT;
//   rows50   first makes the screen 80 x 50 (the VGA's 8 x 8 font);
//   close=N  closes the handles whose digits N holds (close=01: standard input and output) first, as a
//            careless parent does;
//   fill=N   opens NUL N times first, handles the program inherits, so that it has N fewer of its own;
//   errout   makes handle 2 the same file as handle 1, so that the program's standard error goes
//            where this program's standard output goes;
//   env      starts the program with the environment that ENV.TXT holds, one NAME=value a line, in
//            place of this program's own, so that the tests can give environments a shell cannot set.
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_calls.h"

extern "C" [[gnu::regparm(0)]] std::uint32_t __dos_exec(const char* name, const void* parameters);
extern "C" void __key_later_hook();
extern "C" std::uint16_t __key_later_ticks;
extern "C" std::uint16_t __key_later_break_ticks;
extern "C" std::uint8_t __key_later_answer;
extern "C" std::uint32_t __key_later_previous;

namespace {

using kestrel::dos::Registers;
namespace dos = kestrel::dos;

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void writeFile(const char* name, const void* bytes, std::uint16_t size) {
  const Registers created = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(name)});
  if (created.carry) return;
  (void)dos::int21({.ax = 0x4000, .bx = created.ax, .cx = size, .dx = offsetOf(bytes)});
  (void)dos::int21({.ax = 0x3E00, .bx = created.ax});
}

void appendHex(char*& out, std::uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kDigits[(value >> shift) & 0xF];
  *out++ = ' ';
}

// Sets the code segment's CS-relative words of the hook.
void setCodeWord(std::uint16_t* word, std::uint16_t value) {
  std::uint16_t code;
  asm volatile("mov %%cs, %0" : "=r"(code));
  dos::pokeWord(code, offsetOf(word), value);
}

void setVector(std::uint8_t number, std::uint16_t segment, std::uint16_t offset) {
  asm volatile("pushw %%ds\n\tmov %[segment], %%ds\n\tint $0x21\n\tpopw %%ds"
               :
               : "a"(static_cast<std::uint16_t>(0x2500 | number)), "d"(offset), [segment] "r"(segment)
               : "memory");
}

void pokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  asm volatile("mov %[segment], %%fs\n\tmovb %[value], %%fs:(%[offset])"
               :
               : [segment] "r"(segment), [offset] "r"(static_cast<std::uint32_t>(offset)), [value] "q"(value)
               : "memory");
}

// The environment block made from ENV.TXT in memory of its own (48h), or 0 when there is none.
std::uint16_t environmentFromFile() {
  const char name[] = "ENV.TXT";
  const Registers opened = dos::int21({.ax = 0x3D00, .dx = offsetOf(name)});
  if (opened.carry) return 0;
  const Registers block = dos::int21({.ax = 0x4800, .bx = 0x0800});  // 32 KiB, the most DOS gives one
  if (block.carry) return 0;
  std::uint16_t used = 0;
  for (;;) {
    char chunk[512];
    const Registers read = dos::int21({.ax = 0x3F00, .bx = opened.ax, .cx = sizeof chunk, .dx = offsetOf(chunk)});
    if (read.carry || read.ax == 0) break;
    for (std::uint16_t at = 0; at < read.ax && used < 0x7FFF; ++at) {
      if (chunk[at] != '\r') pokeByte(block.ax, used++, chunk[at] == '\n' ? 0 : static_cast<std::uint8_t>(chunk[at]));
    }
  }
  (void)dos::int21({.ax = 0x3E00, .bx = opened.ax});
  pokeByte(block.ax, used, 0);  // the empty entry after the last
  return block.ax;
}

}  // namespace

int main(int argc, char** argv) {
  char tail[128];
  const std::uint8_t length = dos::peekByte(dos::__dos_psp, 0x80);
  std::uint8_t from = 0;
  bool pressKey = false;
  bool typeAhead = false;
  bool pressBreak = false;
  bool rows50 = false;
  bool ownEnvironment = false;
  bool errorsOut = false;
  std::string_view closing;
  int filling = 0;
  for (int word = 1; word < argc; ++word) {
    const std::string_view own(argv[word]);
    if (own == "key") {
      pressKey = true;
    } else if (own == "ahead") {
      typeAhead = true;
    } else if (own == "break") {
      pressBreak = true;
    } else if (own == "rows50") {
      rows50 = true;
    } else if (own == "env") {
      ownEnvironment = true;
    } else if (own == "errout") {
      errorsOut = true;
    } else if (own.substr(0, 6) == "close=") {
      closing = own.substr(6);
    } else if (own.substr(0, 5) == "fill=") {
      for (const char digit : own.substr(5)) filling = filling * 10 + (digit - '0');
    } else {
      break;
    }
    from = static_cast<std::uint8_t>(from + 1 + own.size());
  }
  if (rows50) (void)dos::int10({.ax = 0x1112, .bx = 0});
  if (errorsOut) (void)dos::duplicateHandle(1, 2);
  std::uint8_t used = 0;
  for (std::uint8_t at = from; at < length; ++at)
    tail[1 + used++] = static_cast<char>(dos::peekByte(dos::__dos_psp, 0x81 + at));
  tail[0] = static_cast<char>(used);
  tail[1 + used] = '\r';

  const std::uint16_t shapeBefore = dos::int10({.ax = 0x0300, .bx = 0}).cx;
  const std::uint16_t modeBefore = dos::int10({.ax = 0x0F00}).ax & 0xFF;
  std::uint16_t code;
  asm volatile("mov %%cs, %0" : "=r"(code));
  const std::uint32_t previous = dos::vector(0x1C);
  const bool hook = pressKey || pressBreak;
  if (hook) {
    dos::pokeWord(code, offsetOf(&__key_later_previous), static_cast<std::uint16_t>(previous));
    dos::pokeWord(code, static_cast<std::uint16_t>(offsetOf(&__key_later_previous) + 2),
                  static_cast<std::uint16_t>(previous >> 16));
    setCodeWord(&__key_later_ticks, pressKey ? 18 : 0);
    setCodeWord(&__key_later_break_ticks, pressBreak ? 9 : 0);
    setVector(0x1C, code, offsetOf(reinterpret_cast<const void*>(__key_later_hook)));
  }
  dos::ExecParameters parameters = dos::execParameters(tail);
  if (ownEnvironment) parameters.environment = environmentFromFile();
  for (const char digit : closing) (void)dos::int21({.ax = 0x3E00, .bx = static_cast<std::uint16_t>(digit - '0')});
  // Handles the program inherits, each taking a place in its table of 20.
  static const char kNull[] = "NUL";
  std::uint16_t filled[20];
  for (int handle = 0; handle < filling && handle < 20; ++handle) {
    filled[handle] = dos::int21({.ax = 0x3D00, .dx = offsetOf(kNull)}).ax;
  }
  if (typeAhead) (void)dos::int16({.ax = 0x0500, .cx = 0x2D78});  // into the BIOS's buffer: scan code 2Dh, 'x'
  const std::uint32_t started = __dos_exec("KESTREL.EXE", &parameters);
  if (hook) setVector(0x1C, static_cast<std::uint16_t>(previous >> 16), static_cast<std::uint16_t>(previous));
  for (int handle = 0; handle < filling && handle < 20; ++handle)
    (void)dos::int21({.ax = 0x3E00, .bx = filled[handle]});
  const std::uint16_t status = (started & 0x10000u) != 0 ? 0xFFFF : dos::int21({.ax = 0x4D00}).ax & 0xFF;
  static std::uint8_t screen[80 * 50 * 2];
  const std::uint16_t video = (dos::int10({.ax = 0x0F00}).ax & 0x7F) == 7 ? 0xB000 : 0xB800;
  const std::uint8_t lastRow = dos::peekByte(0x40, 0x84);
  const std::uint16_t size = static_cast<std::uint16_t>((lastRow >= 24 && lastRow < 50 ? lastRow + 1 : 25) * 160);
  for (std::uint16_t at = 0; at < size; at += 2) {
    const std::uint16_t cell = dos::peekWord(video, at);
    screen[at] = static_cast<std::uint8_t>(cell);
    screen[at + 1] = static_cast<std::uint8_t>(cell >> 8);
  }
  writeFile("SCREEN.BIN", screen, size);
  const Registers cursor = dos::int10({.ax = 0x0300, .bx = 0});
  char text[32];
  char* out = text;
  appendHex(out, shapeBefore);
  appendHex(out, cursor.cx);
  appendHex(out, cursor.dx);
  writeFile("CURSOR.TXT", text, static_cast<std::uint16_t>(out - text));
  out = text;
  appendHex(out, modeBefore);
  appendHex(out, dos::int10({.ax = 0x0F00}).ax & 0xFF);
  writeFile("MODE.TXT", text, static_cast<std::uint16_t>(out - text));
  out = text;
  appendHex(out, status);
  writeFile("STATUS.TXT", text, static_cast<std::uint16_t>(out - text));
  if (pressKey) {
    out = text;
    appendHex(out, dos::peekWord(code, offsetOf(&__key_later_ticks)));
    writeFile("KEY.TXT", text, static_cast<std::uint16_t>(out - text));
  }
  if (pressBreak) {
    out = text;
    appendHex(out, dos::peekByte(code, offsetOf(&__key_later_answer)));
    writeFile("BREAK.TXT", text, static_cast<std::uint16_t>(out - text));
  }
  return 0;
}
