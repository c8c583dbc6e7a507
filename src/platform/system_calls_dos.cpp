#include "ports/system_calls.h"

#include <cstring>
#include <optional>

#include "base/ascii.h"
#include "platform/dos/command_tail.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/environment_block.h"
#include "platform/dos/screen_mode.h"
#include "platform/dos_interpreter.h"

// Runs a program (INT 21h 4B00h) with `name` and `parameters` in the data segment; the start-up keeps
// the registers that older DOS versions lose. Returns AX, and the carry in bit 16.
extern "C" [[gnu::regparm(0)]] std::uint32_t __dos_exec(const char* name, const void* parameters);

namespace kestrel {
namespace {

using dos::Registers;

// The attributes a file keeps when it is made anew: hidden and system (a read-only one is never
// written); and the archive bit, which DOS sets on every file written, so that a backup takes it.
constexpr std::uint16_t kReadOnly = 0x01;
constexpr std::uint16_t kKeptAttributes = 0x06;
constexpr std::uint16_t kArchive = 0x20;

// The class of a failed call, the extended error (INT 21h 59h) asked after a critical error.
ErrorClass failureOf(std::uint16_t code) {
  return dos::classOfFailure(code, [] { return dos::extendedError().ax; });
}

ErrorClass failure(const Registers& r) { return failureOf(r.ax); }

std::uint16_t handleOf(FileHandle file) { return static_cast<std::uint16_t>(file); }

// The drive a name is on, 1 for A: and so on; the current drive when it names none.
std::uint16_t driveOf(const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = asciiUpper(name[0]);
    return static_cast<std::uint16_t>(letter - 'A' + 1);
  }
  return static_cast<std::uint16_t>((dos::currentDrive().ax & 0xFF) + 1);
}

// INT 21h 4300h: the attributes of `name`, or none when DOS finds nothing by it.
std::optional<std::uint16_t> attributesOf(const char* name) {
  const Registers got = dos::attributesOf(name);
  if (got.carry) return std::nullopt;
  return got.cx;
}

// A drive's free space (36h): its cluster's size in bytes, 0 where the drive tells nothing, and its
// free clusters. DOSBox 0.74's FAT images report every write on a full disk complete and put the
// bytes nowhere, or over other files, so the room is asked before the writes.
struct DiskSpace {
  std::uint32_t clusterBytes = 0;
  std::uint32_t freeClusters = 0;
};

DiskSpace spaceOn(std::uint16_t drive) {
  const Registers space = dos::freeSpace(drive);
  if (space.ax == 0xFFFF) return {};
  return {std::uint32_t{space.ax} * space.cx, space.bx};
}

// What DOS says of `name` after an open or create of it found no file or no path (see MissingFacts).
dos::MissingFacts factsOf(const std::string& name, bool creating, std::uint16_t drive) {
  dos::MissingFacts facts;
  facts.creating = creating;
  const std::size_t separator = name.find_last_of("\\/");
  const std::size_t driveLength = name.size() >= 2 && name[1] == ':' ? 2 : 0;
  if (separator == std::string::npos || separator < driveLength) {
    // In the drive's current directory, which is there; a root when DOS names it with no path (47h).
    char current[64];
    const Registers asked = dos::currentDirectory(drive, current);
    facts.directoryThere = true;
    facts.inRoot = !asked.carry && current[0] == '\0';
  } else if (separator == driveLength) {
    facts.directoryThere = true;  // the root ("C:\FILES.RA"), which has no entry of its own to ask after
    facts.inRoot = true;
  } else {
    const std::string directory = name.substr(0, separator);
    const std::optional<std::uint16_t> attributes = attributesOf(directory.c_str());
    facts.directoryThere = attributes && (*attributes & 0x10) != 0;
  }
  facts.fileThere = attributesOf(name.c_str()).has_value();
  if (creating) {
    const DiskSpace space = spaceOn(drive);
    facts.diskFull = space.clusterBytes != 0 && space.freeClusters == 0;
  }
  return facts;
}

// An open that finds no path may have found no drive: IOCTL 4409h answers "invalid drive" for a
// drive that does not exist, without touching a medium. A CD-ROM drive (MSCDEX's drive check) refuses
// writes as a write-protected medium, however DOS words the refusal (DOSBox says "file not found",
// MSCDEX "access denied"). And "file not found" or "path not found" is what DOSBox also answers for a
// directory it cannot write in, a full root directory and a file it cannot read: DOS is asked whether
// the directory and the file are there, so that an existing directory is never "Path not found".
ErrorClass openFailure(const Registers& r, const std::string& name, bool writing, bool creating) {
  const ErrorClass failed = failure(r);
  const bool missing = failed == ErrorClass::missingFile || failed == ErrorClass::missingPath;
  if (!missing && failed != ErrorClass::accessRefused) return failed;
  const std::uint16_t drive = driveOf(name);
  if (missing && dos::driveInfo(drive).carry) return ErrorClass::noDevice;
  if (writing) {
    const Registers cdrom = dos::cdromDriveCheck(drive);
    if (cdrom.bx == 0xADAD && cdrom.ax != 0) return ErrorClass::writeProtected;
  }
  if (missing) return dos::classOfMissing(factsOf(name, creating, drive));
  return failed;
}

// The drive that holds open file `file`, 1 for A: and so on (IOCTL 4400h, bits 0-5), or 0 for a device.
std::uint16_t driveHolding(FileHandle file) {
  const Registers info = dos::deviceInfo(handleOf(file));
  if (info.carry || (info.dx & 0x80) != 0) return 0;
  return static_cast<std::uint16_t>((info.dx & 0x3F) + 1);
}

// How many of `count` bytes `drive` has room for at the end of a file of `length` bytes; a device
// answers for itself.
std::size_t bytesWithRoom(std::uint16_t drive, std::uint32_t length, std::size_t count, bool aheadTaken) {
  if (drive == 0) return count;
  const DiskSpace space = spaceOn(drive);
  return dos::bytesWithRoom(length, static_cast<std::uint32_t>(count), space.clusterBytes, space.freeClusters,
                            aheadTaken);
}

// The position a seek (42h) answered, from DX:AX.
std::uint32_t positionOf(const Registers& moved) { return static_cast<std::uint32_t>(moved.dx) << 16 | moved.ax; }

Registers seek(FileHandle file, std::uint8_t from, std::uint32_t offset) {
  return dos::seekHandle(handleOf(file), from, offset);
}

class DosCalls final : public SystemCalls {
 public:
  static constexpr std::uint16_t kLongestValue = 255;

  // DOS takes names without their case.
  Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) override {
    std::string name(prefix);
    return name.append(fixedName);
  }

  Result<FileHandle> open(const std::string& name, OpenMode mode) override {
    // Checked before DOS sees it: DOS would take a wildcard, or cut a long last part to 8.3, and open
    // another file than the one named.
    if (dos::cannotHold(name)) return ErrorClass::badName;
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
        const std::uint8_t openWrite = mode == OpenMode::writeHeld ? 0x21 : 0x01;
        // A control file the sysop made read-only stays as it is, as DOS itself keeps it, also where
        // the emulator would open it for writing; its attributes are those a file made anew keeps.
        if (mode == OpenMode::writeHeld) {
          heldAttributes_ = attributesOf(name.c_str()).value_or(0);
          if ((heldAttributes_ & kReadOnly) != 0) return ErrorClass::accessRefused;
        }
        const Registers opened = dos::openFile(name.c_str(), openWrite);
        if (!opened.carry) return held(mode, name, opened.ax);
        if (opened.ax != 0x02) return openFailure(opened, name, true, false);
        const Registers created = dos::createFile(name.c_str(), kArchive);  // as DOS marks a written file
        if (created.carry) return openFailure(created, name, true, true);
        if (mode == OpenMode::create) return FileHandle{created.ax};
        (void)dos::closeHandle(created.ax);
        const Registers reopened = dos::openFile(name.c_str(), openWrite);
        if (reopened.carry) return openFailure(reopened, name, true, false);
        return held(mode, name, reopened.ax);
      }
    }
    const Registers opened = dos::openFile(name.c_str(), static_cast<std::uint8_t>(access));
    if (opened.carry) return openFailure(opened, name, access != 0, false);
    return FileHandle{opened.ax};
  }

  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    if (const Registers moved = seek(file, 0, static_cast<std::uint32_t>(offset)); moved.carry) return failure(moved);
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const Registers got =
          dos::readHandle(handleOf(file), buffer.data() + filled, static_cast<std::uint16_t>(buffer.size() - filled));
      if (got.carry) return failure(got);
      if (got.ax == 0) break;
      filled += got.ax;
    }
    return filled;
  }

  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override {
    // The held file's room for the whole of it was made sure of at its cut, the cluster that DOSBox
    // 0.74 takes ahead at a boundary counted: what the disk has room for now is written, and the rest
    // is a short write.
    if (file == held_) bytes = bytes.first(bytesWithRoom(heldDrive_, heldLength_, bytes.size(), true));
    if (bytes.empty()) return std::size_t{0};  // a write of nothing would cut the file here
    const Registers put = dos::writeHandle(handleOf(file), bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    if (put.carry) return failure(put);
    if (file == held_) heldLength_ += put.ax;
    return std::size_t{put.ax};
  }

  Result<void> truncate(FileHandle file, std::size_t coming) override {
    const std::uint16_t drive = driveHolding(file);
    if (drive == 0) return {};  // a device has no length
    // Before the old file is touched: room on its disk for the whole new one, its own clusters counted.
    if (file == held_) {
      const Registers end = seek(file, 2, 0);
      if (end.carry) return failure(end);
      const DiskSpace space = spaceOn(drive);
      if (!dos::roomForFile(positionOf(end), coming, space.clusterBytes, space.freeClusters)) {
        return ErrorClass::diskFull;
      }
    }
    if (const Registers moved = seek(file, 0, 0); moved.carry) return failure(moved);
    // A write of no bytes cuts the file at the position, on most file systems: the FAT images that
    // DOSBox mounts ignore it. The length tells whether the cut held; where it did not, the file is
    // made anew in its place (3Ch empties it) and opened again under the same handle.
    const Registers cut = dos::writeHandle(handleOf(file), nullptr, 0);
    if (cut.carry) return failure(cut);
    const Registers end = seek(file, 2, 0);
    if (end.carry) return failure(end);
    if (file == held_) heldLength_ = 0;
    if (end.ax == 0 && end.dx == 0) {
      // Cut where it stands: marked for the backup as DOS marks a file it writes, where the system
      // does not do so itself (DOSBox-X).
      if (file == held_ && (heldAttributes_ & kArchive) == 0) {
        (void)dos::setAttributes(heldName_.c_str(), static_cast<std::uint16_t>(heldAttributes_ | kArchive));
      }
      return {};
    }
    // Made anew by the name it was opened under, which only the held file (the control file, the one
    // file the run cuts) keeps; any other file whose cut did not hold is not empty, and says so.
    if (file != held_) return ErrorClass::other;
    return makeAnew(file);
  }

  Result<std::uint64_t> size(FileHandle file) override {
    const Registers here = seek(file, 1, 0);
    if (here.carry) return failure(here);
    const Registers end = seek(file, 2, 0);
    if (end.carry) return failure(end);
    (void)seek(file, 0, positionOf(here));  // back where it was; the length is told either way
    return std::uint64_t{positionOf(end)};
  }

  Result<void> close(FileHandle file) override {
    const Registers closed = dos::closeHandle(handleOf(file));
    if (closed.carry) return failure(closed);
    return {};
  }

  Result<void> remove(const std::string& name) override {
    const Registers removed = dos::deleteFile(name.c_str());
    if (removed.carry) return failure(removed);
    return {};
  }

  // The command tail is the arguments joined with blanks, after a blank, ended by CR: " /C DEL
  // TEMP$$$$". The program inherits the environment; its memory is what the start-up gave back.
  Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                          FunctionRef<void()>) override {
    char commandTail[dos::kLongestTail + 2];
    if (!dos::makeCommandTail(arguments, commandTail)) return ErrorClass::badName;
    const dos::ExecParameters parameters = dos::execParameters(commandTail);
    const std::uint32_t result = __dos_exec(program.c_str(), &parameters);
    // A program that left the screen in another mode: the run's mode again. The picture is painted
    // whole at the run's next frame, which its end always makes.
    (void)dos::restoreScreenMode();
    if ((result & 0x10000u) != 0) return failureOf(static_cast<std::uint16_t>(result));
    return {};
  }

  // The environment block, whose segment is at PSP:2Ch: "NAME=value" entries ended by a NUL each,
  // and an empty one after the last.
  std::string environmentValue(std::string_view name) override {
    const std::uint16_t segment = dos::peekWord(dos::__dos_psp, 0x2C);
    if (segment == 0) return {};
    // The block's size from its memory control block, just below it; 32 KiB, the most DOS gives, when
    // that is not there.
    std::uint16_t size = 0x8000;
    const std::uint8_t signature = dos::peekByte(static_cast<std::uint16_t>(segment - 1), 0);
    if (signature == 'M' || signature == 'Z') {
      const std::uint16_t paragraphs = dos::peekWord(static_cast<std::uint16_t>(segment - 1), 3);
      size = paragraphs < 0x800 ? static_cast<std::uint16_t>(paragraphs * 16) : 0x8000;
    }
    const auto found =
        dos::findVariable([segment](std::uint16_t at) { return dos::peekByte(segment, at); }, size, name);
    if (!found) return {};
    // RA and COMSPEC are names, which DOS takes no longer than 79 bytes: of a longer value the first
    // 255 bytes are taken, still too long for DOS, so that a huge one never fills the heap.
    const std::uint16_t length = found->length < kLongestValue ? found->length : kLongestValue;
    std::string value(length, '\0');
    for (std::uint16_t at = 0; at < length; ++at) {
      value[at] = static_cast<char>(dos::peekByte(segment, static_cast<std::uint16_t>(found->offset + at)));
    }
    return value;
  }

 private:
  // The result of opening `name` as `mode`, with handle `handle`: a held file is the control file,
  // whose name a cut that did not hold needs again, and whose writes are checked against the room on
  // its drive.
  Result<FileHandle> held(OpenMode mode, const std::string& name, std::uint16_t handle) {
    if (mode == OpenMode::writeHeld) {
      held_ = handle;
      heldName_ = name;
      heldDrive_ = driveHolding(FileHandle{handle});
      heldLength_ = 0;
    }
    return FileHandle{handle};
  }

  // The held file made anew, empty, and open again under its old handle (46h puts it there). DOSBox
  // 0.74's FAT images keep the old clusters of a file that 3Ch empties in place, lost to the disk; a
  // file deleted first (41h) frees them. The new file gets the old one's attributes, as they were
  // asked at the open, and the archive bit at its creation, since those images ignore a later 4301h.
  Result<void> makeAnew(FileHandle file) {
    (void)dos::closeHandle(handleOf(file));
    const auto attributes = static_cast<std::uint16_t>((heldAttributes_ & kKeptAttributes) | kArchive);
    if (const Registers removed = dos::deleteFile(heldName_.c_str()); removed.carry) return failure(removed);
    const Registers created = dos::createFile(heldName_.c_str(), attributes);
    if (created.carry) return failure(created);
    (void)dos::closeHandle(created.ax);
    const Registers reopened = dos::openFile(heldName_.c_str(), 0x21);
    if (reopened.carry) return failure(reopened);
    if (reopened.ax != handleOf(file)) {
      const Registers moved = dos::duplicateHandle(reopened.ax, handleOf(file));
      (void)dos::closeHandle(reopened.ax);
      if (moved.carry) return failure(moved);
    }
    return {};
  }

  FileHandle held_ = kNoFile;
  std::string heldName_;
  std::uint16_t heldDrive_ = 0;       // 1 for A: and so on; 0 for a device
  std::uint16_t heldAttributes_ = 0;  // as they were at its open
  std::uint32_t heldLength_ = 0;      // the bytes written since the held file was cut
};

}  // namespace

SystemCalls& platformCalls() {
  static DosCalls calls;
  return calls;
}

Result<void> writeAll(FileHandle file, std::span<const std::byte> bytes) {
  // Standard output redirected to a file: its disk is asked for room as the control file's is, and
  // what fits is written before the disk is full.
  const std::uint16_t drive = driveHolding(file);
  while (!bytes.empty()) {
    std::size_t count = bytes.size();
    if (drive != 0) {
      const Registers here = seek(file, 1, 0);
      if (!here.carry) count = bytesWithRoom(drive, positionOf(here), count, false);
      if (count == 0) return ErrorClass::diskFull;
    }
    const Registers put = dos::writeHandle(handleOf(file), bytes.data(), static_cast<std::uint16_t>(count));
    if (put.carry) return failureOf(put.ax);
    if (put.ax == 0) return ErrorClass::diskFull;  // DOS's way of saying the disk is full
    bytes = bytes.subspan(put.ax);
  }
  return {};
}

// In the root of the current drive, as DOS's own fall-back has always been.
std::string fallbackInterpreter() { return std::string(kDosInterpreter); }

}  // namespace kestrel
