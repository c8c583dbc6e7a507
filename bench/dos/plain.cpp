// PLAIN.EXE, the DOS benchmark's floor: the same work as a KESTREL.EXE run on the same board, done as
// tightly as a DOS program can do it, in the same build. GS holds the video segment for the whole run,
// and the picture is written straight into it a cell word at a time by string instructions: the
// banner once, the status block's labels once, then for each area only the fields that change; the
// cursor is given to the BIOS once, at the end. FILES.RA is read at once (25,200 bytes), the control
// file's lines are built in its 512-byte buffer by block copies, and with standard output redirected
// the same text goes to it in 4 KiB writes. TEMP$$$$ is made and closed, and COMSPEC /C DEL TEMP$$$$
// deletes it. Its control file and its redirected text are KESTREL's byte for byte, which
// bench/dos_run.sh checks in every round. It checks nothing else: the board is RA's.
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_calls.h"

extern "C" [[gnu::regparm(0)]] std::uint32_t __dos_exec(const char* name, const void* parameters);

namespace {

namespace dos = kestrel::dos;

using Size = std::uint16_t;

constexpr std::uint8_t kGreen = 0x02, kLightCyan = 0x0B, kLightMagenta = 0x0D, kLightRed = 0x0C, kYellow = 0x0E;

// The byte offset in video memory of row `row`, column `column` (both from 1).
constexpr Size cellAt(int row, int column) { return static_cast<Size>(((row - 1) * 80 + column - 1) * 2); }

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Block copies in the data segment (ES is DS, as the compiler keeps it); each gives the end it reached.
inline char* copy(char* to, const char* from, Size count) {
  std::uint32_t source = offsetOf(from), target = offsetOf(to), left = count;
  asm volatile("rep movsb" : "+D"(target), "+S"(source), "+c"(left) : : "memory");
  return to + count;
}
inline char* fill(char* to, char value, Size count) {
  std::uint32_t target = offsetOf(to), left = count;
  asm volatile("rep stosb" : "+D"(target), "+c"(left) : "a"(value) : "memory");
  return to + count;
}

// The first `value` from `from` to `end`, by one string instruction; `end` where there is none.
char* firstByte(char* from, char* end, char value) {
  if (from == end) return end;
  std::uint32_t target = offsetOf(from), left = static_cast<Size>(end - from);
  bool found;
  asm("repne scasb" : "+D"(target), "+c"(left), "=@ccz"(found) : "a"(value) : "memory");
  return found ? end - left - 1 : end;
}

// Into video memory (GS) at `at`: the bytes of `text` as cells of `attribute`, or `count` blanks of it.
inline void textCells(Size at, const char* text, Size count, std::uint8_t attribute) {
  if (count == 0) return;
  std::uint32_t source = offsetOf(text), target = at, left = count;
  asm volatile("pushw %%es\n\tpushw %%gs\n\tpopw %%es\n1:\n\tlodsb\n\tstosw\n\tloop 1b\n\tpopw %%es"
               : "+D"(target), "+S"(source), "+c"(left)
               : "a"(static_cast<std::uint32_t>(attribute) << 8)
               : "memory");
}
inline void blankCells(Size at, Size count, std::uint8_t attribute) {
  std::uint32_t target = at, left = count;
  asm volatile("pushw %%es\n\tpushw %%gs\n\tpopw %%es\n\trep stosw\n\tpopw %%es"
               : "+D"(target), "+c"(left)
               : "a"(static_cast<std::uint32_t>(attribute) << 8 | ' ')
               : "memory");
}

// A handle's bytes gathered in N and written whenever they fill it, and at the end.
template <Size N>
struct Gathered {
  std::uint16_t handle;
  char bytes[N];
  char* end = bytes;

  void flush() {
    (void)dos::writeHandle(handle, bytes, static_cast<Size>(end - bytes));
    end = bytes;
  }
  void put(const char* from, Size count) {
    if (count < bytes + N - end) {  // the usual case: it fits, and the buffer is not full
      end = copy(end, from, count);
      return;
    }
    while (count > 0) {
      Size room = static_cast<Size>(bytes + N - end);
      if (room > count) room = count;
      end = copy(end, from, room);
      from += room;
      count = static_cast<Size>(count - room);
      if (end == bytes + N) flush();
    }
  }
  void put(std::string_view text) { put(text.data(), static_cast<Size>(text.size())); }
};

// Handle 1's text when it is redirected, in 4 KiB writes, and the control file's 512-byte buffer (its
// handle is set when it is made).
Gathered<4096> gText{1};
Gathered<512> gControl{0};

// A number as the run shows it: a sign character (a blank for 0 and up), then the digits; its length.
Size numberText(int value, char* out) {
  char digits[6];
  char* at = digits + sizeof digits;
  unsigned magnitude = value < 0 ? static_cast<unsigned>(-value) : static_cast<unsigned>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  *out = value < 0 ? '-' : ' ';
  const Size count = static_cast<Size>(digits + sizeof digits - at);
  copy(out + 1, at, count);
  return static_cast<Size>(count + 1);
}

constexpr std::string_view kBanner[] = {"KESTREL v1.00 : File area control file maker for RemoteAccess boards",
                                        "                Copyright (c) 2026 The KESTREL developers, free to share",
                                        "                With thanks to every sysop who keeps a board running"};
constexpr std::string_view kRecommendation[] = {
    "                From the same workshop: HARRIER, the file-list generator",
    "                that writes ready-to-send lists of all your file areas"};

bool gRedirected = false;

// A line of the picture at row `row`, or of the redirected text.
void line(int row, std::string_view line, std::uint8_t attribute) {
  if (gRedirected) {
    gText.put(line);
    gText.put("\r\n");
  } else {
    textCells(cellAt(row, 1), line.data(), static_cast<Size>(line.size()), attribute);
  }
}

// The value of the environment's `NAME=` entry, into `out`; its length.
Size environmentValue(std::string_view entry, char* out, Size room) {
  const std::uint16_t environment = dos::peekWord(dos::__dos_psp, 0x2C);
  for (std::uint16_t at = 0; dos::peekByte(environment, at) != 0;) {
    Size matched = 0;
    while (matched < entry.size() && dos::peekByte(environment, static_cast<std::uint16_t>(at + matched)) ==
                                         static_cast<std::uint8_t>(entry[matched])) {
      ++matched;
    }
    if (matched == entry.size()) {
      Size length = 0;
      for (at = static_cast<std::uint16_t>(at + matched); dos::peekByte(environment, at) != 0 && length < room; ++at) {
        out[length++] = static_cast<char>(dos::peekByte(environment, at));
      }
      return length;
    }
    while (dos::peekByte(environment, at) != 0) ++at;
    ++at;
  }
  return 0;
}

}  // namespace

int main(int, char**) {
  asm volatile("mov %0, %%gs" : : "r"(std::uint16_t{0xB800}));
  const dos::Registers info = dos::deviceInfo(1);
  gRedirected = info.carry || (info.dx & 0x80) == 0 || (info.dx & 0x03) == 0;

  blankCells(0, 2000, 0x07);  // the clear, in light grey on black
  int row = 1;
  for (const std::string_view title : kBanner) line(row++, title, kGreen);
  line(row++, "", kGreen);
  for (const std::string_view recommendation : kRecommendation) line(row++, recommendation, kLightCyan);
  line(row++, "", kLightCyan);

  static const char kScratch[] = "TEMP$$$$";  // in the current directory
  (void)dos::closeHandle(dos::createFile(kScratch, 0).ax);
  line(row, "Converting files...", kYellow);
  char name[96];
  const Size prefix = environmentValue("RA=", name, 70);
  copy(name + prefix, "FLSEARCH.CTL", 13);
  gControl.handle = dos::createFile(name, 0).ax;
  copy(name + prefix, "FILES.RA", 9);
  const std::uint16_t areas = dos::openFile(name, 0x00).ax;
  char records[200 * 126];  // on the stack, as KESTREL.EXE holds its snapshot
  const dos::Registers got = dos::int21({.ax = 0x3F00, .bx = areas, .cx = sizeof records, .dx = offsetOf(records)});
  fill(records + got.ax, 0, static_cast<Size>(sizeof records - got.ax));

  gControl.put(";\r\n", 3);
  for (const std::string_view title : kBanner) {
    gControl.put("; ", 2);
    gControl.put(title.data(), static_cast<Size>(title.size()));
    gControl.put("\r\n", 2);
  }
  gControl.put(";\r\n", 3);

  static constexpr char kBlanks[40] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (!gRedirected) {
    textCells(cellAt(10, 1), "Area #", 6, kLightMagenta);
    textCells(cellAt(10, 17), "Name : ", 7, kLightMagenta);
    textCells(cellAt(10, 60), "Security :", 10, kLightMagenta);
    textCells(cellAt(11, 17), "Path : ", 7, kLightMagenta);
  }
  for (int area = 1; area <= 200; ++area) {
    const char* const record = records + (area - 1) * 126;
    const Size nameLength = static_cast<Size>(static_cast<std::uint8_t>(record[0]) > 30 ? 30 : record[0]);
    if (nameLength == 0) break;
    Size pathLength = static_cast<Size>(static_cast<std::uint8_t>(record[32]) > 40 ? 40 : record[32]);
    const char* const path = record + 33;
    if (pathLength > 0 && path[pathLength - 1] == '\\') --pathLength;
    char areaName[30];
    copy(areaName, record + 1, nameLength);
    for (char* blank = areaName; (blank = firstByte(blank, areaName + nameLength, ' ')) != areaName + nameLength;) {
      *blank++ = '_';
    }
    char security[8], number[8];
    const Size securityLength =
        numberText(static_cast<std::int16_t>(static_cast<std::uint8_t>(record[114]) | record[115] << 8), security);

    // path, blanks to column 22, the level and blanks to 10 columns, the name; built in place.
    char line[40 + 22 + 10 + 30 + 2];
    char* end = copy(line, path, pathLength);
    if (pathLength < 22) end = fill(end, ' ', static_cast<Size>(22 - pathLength));
    end = copy(end, security, securityLength);
    end = fill(end, ' ', static_cast<Size>(10 - securityLength));
    end = copy(end, areaName, nameLength);
    end = copy(end, "\r\n", 2);
    gControl.put(line, static_cast<Size>(end - line));

    const Size numberLength = numberText(area, number);
    if (gRedirected) {
      gText.put("\r\nArea #");
      number[numberLength] = ' ';
      gText.put(number, static_cast<Size>(numberLength + 1));
      gText.put("\r\nName : ");
      gText.put(areaName, nameLength);
      gText.put(kBlanks, static_cast<Size>(40 - nameLength));
      gText.put("\r\nSecurity :");
      gText.put(security, securityLength);
      gText.put("\r\nPath : ");
      gText.put(path, pathLength);
      gText.put(kBlanks, static_cast<Size>(40 - pathLength));
      gText.put("\r\n");
    } else {
      number[numberLength] = ' ';
      textCells(cellAt(10, 7), number, static_cast<Size>(numberLength + 1), kLightRed);
      textCells(cellAt(10, 24), areaName, nameLength, kLightRed);
      blankCells(static_cast<Size>(cellAt(10, 24) + 2 * nameLength), static_cast<Size>(40 - nameLength), kLightRed);
      textCells(cellAt(10, 70), security, securityLength, kLightRed);
      blankCells(static_cast<Size>(cellAt(10, 70) + 2 * securityLength), static_cast<Size>(11 - securityLength),
                 kLightRed);
      textCells(cellAt(11, 24), path, pathLength, kLightRed);
      blankCells(static_cast<Size>(cellAt(11, 24) + 2 * pathLength), static_cast<Size>(40 - pathLength), kLightRed);
    }
  }
  gControl.put("; End of Conversion\r\n", 21);
  gControl.flush();
  (void)dos::closeHandle(areas);
  (void)dos::closeHandle(gControl.handle);
  if (gRedirected) {
    gText.put("\r\nConversion complete...\r\n");
    gText.flush();
  } else {
    textCells(cellAt(13, 1), "Conversion complete...", 22, kYellow);
  }

  Size interpreter = environmentValue("COMSPEC=", name, 80);
  name[interpreter] = '\0';
  static char tail[] = "\x10 /C DEL TEMP$$$$\r";
  const dos::ExecParameters parameters = dos::execParameters(tail);
  __dos_exec(name, &parameters);
  if (!gRedirected) (void)dos::int10({.ax = 0x0200, .bx = 0, .dx = 13 << 8});  // row 14, column 1
  return 0;
}
