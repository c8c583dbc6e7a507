// PLAIN.EXE, the DOS benchmark's yardstick: the same disk and screen work as a KESTREL.EXE run on the
// same board, done the plain way in the same build. One read of FILES.RA (25,200 bytes), the control
// file through a 512-byte buffer, and the same picture written straight into video memory: the
// banner, and for each area the status block on rows 10 and 11 (or, with standard output redirected,
// the same text to it through a 4 KiB buffer, the screen only cleared). The board is RA's.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dos/dos_calls.h"

namespace {

namespace dos = kestrel::dos;
using dos::Registers;

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

class Output {
 public:
  explicit Output(std::uint16_t handle) : handle_(handle) {}
  void put(std::string_view text) {
    while (!text.empty()) {
      const std::size_t room = std::min<std::size_t>(text.size(), sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, text.data(), room);
      used_ = static_cast<std::uint16_t>(used_ + room);
      text.remove_prefix(room);
      if (used_ == sizeof buffer_) flush();
    }
  }
  void flush() {
    if (used_ > 0) dos::int21({.ax = 0x4000, .bx = handle_, .cx = used_, .dx = offsetOf(buffer_)});
    used_ = 0;
  }

 private:
  std::uint16_t handle_;
  char buffer_[512];
  std::uint16_t used_ = 0;
};

char gText[4096];
std::uint16_t gTextUsed = 0;
bool gRedirected = false;
std::uint16_t gRow = 1, gColumn = 1;
std::uint8_t gAttribute = 0x07;

void flushText() {
  if (gTextUsed > 0) dos::int21({.ax = 0x4000, .bx = 1, .cx = gTextUsed, .dx = offsetOf(gText)});
  gTextUsed = 0;
}

void write(std::string_view text) {
  if (gRedirected) {
    for (const char c : text) {
      if (gTextUsed == sizeof gText) flushText();
      gText[gTextUsed++] = c;
    }
    return;
  }
  // The cells of the text, then one string move into video memory, as a far pointer's loop would.
  std::uint16_t cells[80];
  std::uint16_t count = 0;
  for (const char c : text) cells[count++] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) | gAttribute << 8);
  dos::copyWords(0xB800, static_cast<std::uint16_t>(((gRow - 1) * 80 + gColumn - 1) * 2), cells, count);
  gColumn = static_cast<std::uint16_t>(gColumn + count);
}

void writeLine(std::string_view text) {
  write(text);
  if (gRedirected) {
    write("\r\n");
  } else {
    gColumn = 1;
    ++gRow;
  }
}

void moveTo(std::uint16_t row, std::uint16_t column) {
  gRow = row;
  gColumn = column;
}

std::string_view field(const std::uint8_t* record, int at, int width, char* out) {
  int length = record[at];
  if (length > width) length = width;
  std::memcpy(out, record + at + 1, static_cast<std::size_t>(length));
  return {out, static_cast<std::size_t>(length)};
}

// The number text: a sign character, then the digits.
std::string_view number(int value, char* out) {
  char digits[6];
  int count = 0;
  unsigned magnitude = value < 0 ? static_cast<unsigned>(-value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  out[0] = value < 0 ? '-' : ' ';
  for (int i = 0; i < count; ++i) out[1 + i] = digits[count - 1 - i];
  return {out, static_cast<std::size_t>(count + 1)};
}

void spaces(Output& out, std::size_t count) {
  while (count-- > 0) out.put(" ");
}

}  // namespace

int main(int, char**) {
  char prefix[80] = "";
  {
    const std::uint16_t environment = dos::peekWord(dos::__dos_psp, 0x2C);
    std::uint16_t at = 0;
    while (dos::peekByte(environment, at) != 0) {
      if (dos::peekByte(environment, at) == 'R' && dos::peekByte(environment, at + 1) == 'A' &&
          dos::peekByte(environment, at + 2) == '=') {
        std::uint16_t length = 0;
        for (at += 3; dos::peekByte(environment, at) != 0 && length < 70; ++at) {
          prefix[length++] = static_cast<char>(dos::peekByte(environment, at));
        }
        prefix[length] = '\0';
        break;
      }
      while (dos::peekByte(environment, at) != 0) ++at;
      ++at;
    }
  }
  const dos::Registers info = dos::int21({.ax = 0x4400, .bx = 1});
  gRedirected = info.carry || (info.dx & 0x80) == 0 || (info.dx & 0x03) == 0;
  // The clear, in light grey on black.
  for (std::uint16_t at = 0; at < 4000; at += 2) dos::pokeWord(0xB800, at, 0x0720);
  const char* banner[] = {"KESTREL v1.00 : File area control file maker for RemoteAccess boards",
                          "                Copyright (c) 2026 The KESTREL developers, free to share",
                          "                With thanks to every sysop who keeps a board running"};
  gAttribute = 0x02;
  for (const char* line : banner) writeLine(line);
  writeLine("");
  gAttribute = 0x0B;
  writeLine("                From the same workshop: HARRIER, the file-list generator");
  writeLine("                that writes ready-to-send lists of all your file areas");
  writeLine("");
  gAttribute = 0x0E;
  writeLine("Converting files...");

  char name[96];
  const auto named = [&](std::string_view fixed) {
    const std::size_t length = std::strlen(prefix);
    std::memcpy(name, prefix, length);
    std::memcpy(name + length, fixed.data(), fixed.size());
    name[length + fixed.size()] = '\0';
  };
  named("FILES.RA");
  const Registers areas = dos::int21({.ax = 0x3D00, .dx = offsetOf(name)});
  named("FLSEARCH.CTL");
  const Registers control = dos::int21({.ax = 0x3C00, .cx = 0, .dx = offsetOf(name)});
  if (areas.carry || control.carry) return 1;
  std::uint8_t records[200 * 126];  // on the stack, as KESTREL.EXE holds its snapshot
  const Registers got = dos::int21({.ax = 0x3F00, .bx = areas.ax, .cx = sizeof records, .dx = offsetOf(records)});
  const std::uint16_t filled = got.carry ? 0 : got.ax;
  std::memset(records + filled, 0, sizeof records - filled);
  Output out(control.ax);
  out.put(";\r\n");
  for (const char* line : banner) {
    out.put("; ");
    out.put(line);
    out.put("\r\n");
  }
  out.put(";\r\n");
  for (int area = 1; area <= 200; ++area) {
    const std::uint8_t* record = records + (area - 1) * 126;
    char nameBytes[31], pathBytes[41], numberBytes[8], areaBytes[8];
    std::string_view areaName = field(record, 0, 30, nameBytes);
    if (areaName.empty()) break;
    std::string_view path = field(record, 32, 40, pathBytes);
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    for (char& c : nameBytes) c = c == ' ' ? '_' : c;
    const std::string_view security = number(static_cast<std::int16_t>(record[114] | record[115] << 8), numberBytes);
    out.put(path);
    spaces(out, path.size() < 22 ? 22 - path.size() : 0);
    out.put(security);
    spaces(out, 10 - security.size());
    out.put(areaName);
    out.put("\r\n");
    moveTo(10, 1);
    gAttribute = 0x0D;
    write("Area #");
    gAttribute = 0x0C;
    write(number(area, areaBytes));
    writeLine(" ");
    moveTo(10, 17);
    gAttribute = 0x0D;
    write("Name : ");
    gAttribute = 0x0C;
    write(areaName);
    write(std::string_view("                                        ", 40 - areaName.size()));
    writeLine("");
    moveTo(10, 60);
    gAttribute = 0x0D;
    write("Security :");
    gAttribute = 0x0C;
    write(security);
    writeLine("");
    moveTo(11, 17);
    gAttribute = 0x0D;
    write("Path : ");
    gAttribute = 0x0C;
    write(path);
    write(std::string_view("                                        ", 40 - path.size()));
    writeLine("");
  }
  out.put("; End of Conversion\r\n");
  out.flush();
  dos::int21({.ax = 0x3E00, .bx = control.ax});
  dos::int21({.ax = 0x3E00, .bx = areas.ax});
  moveTo(12, 1);
  writeLine("");
  gAttribute = 0x0E;
  writeLine("Conversion complete...");
  flushText();
  return 0;
}
