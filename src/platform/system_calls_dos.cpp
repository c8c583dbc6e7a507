#include "platform/system_calls.h"

#include <cstring>

#include "platform/dos/dos_calls.h"

// Runs a program (INT 21h 4B00h) with `name` and `parameters` in the data segment; the start-up keeps
// the registers that older DOS versions lose. Returns AX, and the carry in bit 16.
extern "C" std::uint32_t __dos_exec(const char* name, const void* parameters);

namespace kestrel {
namespace {

using dos::Registers;

// The class of a failed call: a critical error answered "Fail" (83) says only that, and the extended
// error (INT 21h 59h) tells what it was.
ErrorClass failureOf(std::uint16_t code) {
  if (code == 0x53) code = dos::int21({.ax = 0x5900, .bx = 0}).ax;
  const ErrorClass error = errorClassOf(code);
  return error == ErrorClass::none ? ErrorClass::other : error;
}

CallResult failure(const Registers& r) { return {0, failureOf(r.ax)}; }

std::uint16_t offsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

std::uint16_t handleOf(FileHandle file) { return static_cast<std::uint16_t>(file); }

bool isDevice(FileHandle file) {
  const Registers info = dos::int21({.ax = 0x4400, .bx = handleOf(file)});
  return !info.carry && (info.dx & 0x80) != 0;
}

// The drive a name is on, 1 for A: and so on; the current drive when it names none.
std::uint16_t driveOf(const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
    return static_cast<std::uint16_t>(letter - 'A' + 1);
  }
  return static_cast<std::uint16_t>((dos::int21({.ax = 0x1900}).ax & 0xFF) + 1);
}

// An open that finds no path may have found no drive: IOCTL 4409h answers "invalid drive" for a
// drive that does not exist, without touching a medium. And a CD-ROM drive (MSCDEX's drive check)
// refuses writes as a write-protected medium, however DOS words the refusal (DOSBox says "file not
// found", MSCDEX "access denied").
CallResult openFailure(const Registers& r, const std::string& name, bool writing) {
  const CallResult failed = failure(r);
  const bool refused = failed.error == ErrorClass::missingFile || failed.error == ErrorClass::missingPath ||
                       failed.error == ErrorClass::accessRefused;
  if (!refused) return failed;
  const std::uint16_t drive = driveOf(name);
  if (failed.error == ErrorClass::missingPath && dos::int21({.ax = 0x4409, .bx = drive}).carry) {
    return {0, ErrorClass::noDevice};
  }
  if (writing) {
    const Registers cdrom = dos::call<0x2F>({.ax = 0x150B, .bx = 0, .cx = static_cast<std::uint16_t>(drive - 1)});
    if (cdrom.bx == 0xADAD && cdrom.ax != 0) return {0, ErrorClass::writeProtected};
  }
  return failed;
}

Registers seek(FileHandle file, std::uint8_t from, std::uint32_t offset) {
  return dos::int21({.ax = static_cast<std::uint16_t>(0x4200 | from), .bx = handleOf(file),
                     .cx = static_cast<std::uint16_t>(offset >> 16), .dx = static_cast<std::uint16_t>(offset)});
}

class DosCalls final : public SystemCalls {
 public:
  // DOS takes names without their case.
  FoundName fixedName(std::string_view prefix, std::string_view fixedName) override {
    return {std::string(prefix) + std::string(fixedName)};
  }

  CallResult open(const std::string& name, OpenMode mode) override {
    const std::uint16_t path = offsetOf(name.c_str());
    std::uint16_t access = 2;  // read and write
    switch (mode) {
      case OpenMode::readWrite: break;
      case OpenMode::writeOnly: access = 1; break;
      case OpenMode::readOnly: access = 0; break;
      case OpenMode::create:
      case OpenMode::writeHeld: {
        // An existing file as it stands; a missing one created (3Ch would empty an existing one). A
        // held file denies writing to others (20h), where SHARE or a network redirector keeps share
        // modes; 3Ch opens in compatibility mode, so a file it created is opened once more.
        const std::uint16_t openWrite = mode == OpenMode::writeHeld ? 0x3D21 : 0x3D01;
        const Registers opened = dos::int21({.ax = openWrite, .dx = path});
        if (!opened.carry) return {opened.ax, ErrorClass::none};
        if (opened.ax != 0x02) return openFailure(opened, name, true);
        const Registers created = dos::int21({.ax = 0x3C00, .cx = 0, .dx = path});
        if (created.carry) return openFailure(created, name, true);
        if (mode == OpenMode::create) return {created.ax, ErrorClass::none};
        dos::int21({.ax = 0x3E00, .bx = created.ax});
        const Registers held = dos::int21({.ax = openWrite, .dx = path});
        if (held.carry) return openFailure(held, name, true);
        return {held.ax, ErrorClass::none};
      }
    }
    const Registers opened = dos::int21({.ax = static_cast<std::uint16_t>(0x3D00 | access), .dx = path});
    if (opened.carry) return openFailure(opened, name, access != 0);
    return {opened.ax, ErrorClass::none};
  }

  CallResult readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    if (const Registers moved = seek(file, 0, static_cast<std::uint32_t>(offset)); moved.carry) return failure(moved);
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const Registers got = dos::int21({.ax = 0x3F00, .bx = handleOf(file),
                                        .cx = static_cast<std::uint16_t>(buffer.size() - filled),
                                        .dx = offsetOf(buffer.data() + filled)});
      if (got.carry) return failure(got);
      if (got.ax == 0) break;
      filled += got.ax;
    }
    return {static_cast<std::int64_t>(filled), ErrorClass::none};
  }

  CallResult write(FileHandle file, std::span<const std::byte> bytes) override {
    if (bytes.empty()) return {};  // a write of nothing would cut the file here
    const Registers put = dos::int21({.ax = 0x4000, .bx = handleOf(file), .cx = static_cast<std::uint16_t>(bytes.size()),
                                      .dx = offsetOf(bytes.data())});
    if (put.carry) return failure(put);
    return {put.ax, ErrorClass::none};
  }

  CallResult truncate(FileHandle file) override {
    if (isDevice(file)) return {};
    if (const Registers moved = seek(file, 0, 0); moved.carry) return failure(moved);
    // A write of no bytes cuts the file at the position.
    const Registers cut = dos::int21({.ax = 0x4000, .bx = handleOf(file), .cx = 0, .dx = 0});
    if (cut.carry) return failure(cut);
    return {};
  }

  CallResult size(FileHandle file) override {
    const Registers here = seek(file, 1, 0);
    if (here.carry) return failure(here);
    const Registers end = seek(file, 2, 0);
    if (end.carry) return failure(end);
    seek(file, 0, static_cast<std::uint32_t>(here.dx) << 16 | here.ax);
    return {static_cast<std::int64_t>(static_cast<std::uint32_t>(end.dx) << 16 | end.ax), ErrorClass::none};
  }

  CallResult close(FileHandle file) override {
    const Registers closed = dos::int21({.ax = 0x3E00, .bx = handleOf(file)});
    if (closed.carry) return failure(closed);
    return {};
  }

  CallResult remove(const std::string& name) override {
    const Registers removed = dos::int21({.ax = 0x4100, .dx = offsetOf(name.c_str())});
    if (removed.carry) return failure(removed);
    return {};
  }

  // The command tail is the arguments joined with blanks, after a blank, ended by CR: " /C DEL
  // TEMP$$$$". The program inherits the environment; its memory is what the start-up gave back.
  CallResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::function<void()>&) override {
    std::string tail;
    for (const std::string& argument : arguments) tail += " " + argument;
    if (tail.size() > 126) return {0, ErrorClass::badName};
    char commandTail[128];
    commandTail[0] = static_cast<char>(tail.size());
    std::memcpy(commandTail + 1, tail.data(), tail.size());
    commandTail[1 + tail.size()] = '\r';
    const dos::ExecParameters parameters = dos::execParameters(commandTail);
    const std::uint32_t result = __dos_exec(program.c_str(), &parameters);
    if ((result & 0x10000u) != 0) return {0, failureOf(static_cast<std::uint16_t>(result))};
    return {};
  }

  // The environment block, whose segment is at PSP:2Ch: "NAME=value" entries ended by a NUL each,
  // and an empty one after the last.
  std::string environmentValue(std::string_view name) override {
    const std::uint16_t segment = dos::peekWord(dos::__dos_psp, 0x2C);
    std::string entry;
    for (std::uint16_t at = 0; at < 0x7FFF; ++at) {
      const char c = static_cast<char>(dos::peekByte(segment, at));
      if (c != '\0') {
        entry += c;
        continue;
      }
      if (entry.empty()) break;
      if (const auto value = entryValue(entry, name)) return std::string(*value);
      entry.clear();
    }
    return {};
  }
};

}  // namespace

SystemCalls& platformCalls() {
  static DosCalls calls;
  return calls;
}

ErrorClass writeAll(FileHandle file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const Registers put = dos::int21({.ax = 0x4000, .bx = handleOf(file), .cx = static_cast<std::uint16_t>(bytes.size()),
                                      .dx = offsetOf(bytes.data())});
    if (put.carry) return failureOf(put.ax);
    if (put.ax == 0) return ErrorClass::diskFull;  // DOS's way of saying the disk is full
    bytes = bytes.subspan(put.ax);
  }
  return ErrorClass::none;
}

// In the root of the current drive, as DOS's own fall-back has always been.
std::string fallbackInterpreter() { return "\\COMMAND.COM"; }

}  // namespace kestrel
