// The operating-system calls the conversion makes: files, the environment and starting a program.
//
// Everything the run asks of the system passes through this one interface, so that a test can stand a
// failing call in for a real one at any point of a run. Calls report failure by a portable error
// class; turning that into a message is the failure messages' job, not the platform's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/function_ref.h"
#include "ports/error_class.h"
#include "ports/result.h"

namespace kestrel {

// How an existing file is opened. `create` makes a missing file for writing, keeping an existing one
// as it is; `writeHeld` does the same and holds the file against every other writer until it is closed
// (a record lock, or a share mode that denies writing), so that two runs never write one file at once.
enum class OpenMode { readWrite, writeOnly, readOnly, create, writeHeld };

// A descriptor on POSIX systems, a handle on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // The name of the file `prefix` + `fixedName` (an upper-case DOS name) stands for. Where names
  // differ by case, and that name is missing from its directory, it is the one entry whose name
  // equals it ignoring ASCII case in the `fixedName` part: of several, a file or a device before
  // anything else, then the first in byte order; otherwise, a new file's name included, `prefix` +
  // `fixedName` as it stands. A directory that cannot be listed gives the listing's error class.
  virtual Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) = 0;
  // Opens without ever waiting: a FIFO, a socket or a directory is refused as a file (accessRefused).
  // A name that holds a wildcard or a control byte is a badName, whatever the file system would take.
  // Where files can be symbolic links, a link in the last part of the name is followed only when root
  // or the effective user owns it, and never to create a file; any other is refused (accessRefused),
  // so that a board's other user cannot steer a run of root's to a file of their choosing. A file
  // held by another writer is a sharingConflict.
  virtual Result<FileHandle> open(const std::string& name, OpenMode mode) = 0;
  // Reads up to buffer.size() bytes at `offset`, and gives how many it read; fewer only at the end of
  // the file.
  virtual Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) = 0;
  // One write, which gives how many bytes it took: it may take fewer than offered, which the caller
  // judges.
  virtual Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) = 0;
  // Cuts the file to nothing, for `coming` bytes to be written into it; a device, which has no
  // length, is left as it is. Where the system can tell that the disk has no room for them (the
  // file's own room counted), it fails with diskFull before anything is cut.
  virtual Result<void> truncate(FileHandle file, std::size_t coming) = 0;
  // The file's length in bytes.
  virtual Result<std::uint64_t> size(FileHandle file) = 0;
  virtual Result<void> close(FileHandle file) = 0;
  virtual Result<void> remove(const std::string& name) = 0;
  // Starts `program` with `arguments` (the program's own name not included), without any shell, and
  // waits for it to end; its exit status is not returned. `onWake` runs whenever the wait is woken by
  // something else (the program continued after a stop, the window resized).
  virtual Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                                  FunctionRef<void()> onWake) = 0;

  // The value of an environment variable, matched byte for byte and case-sensitively against the part
  // of each entry before its first "="; empty when the variable is not set.
  virtual std::string environmentValue(std::string_view name) = 0;
};

// The calls of the system the program runs on.
SystemCalls& platformCalls();

// Writes all of `bytes`, again and again until they are taken or the system refuses; safe to call from
// a signal handler.
Result<void> writeAll(FileHandle file, std::span<const std::byte> bytes);

// The interpreter to start when the environment names none; empty where the system has none, and
// then the built-in one stands in.
std::string fallbackInterpreter();

// The value of the environment entry `entry` ("NAME=value") when its name is `name`, byte for byte:
// the one rule by which every system's environment block is searched.
inline std::optional<std::string_view> entryValue(std::string_view entry, std::string_view name) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos || entry.substr(0, equals) != name) return std::nullopt;
  return entry.substr(equals + 1);
}

// Whether a file name holds a wildcard or a control byte, which no file of the run's may be named by,
// whatever the file system would take: "Bad file name" before any open.
inline bool holdsWildcardOrControl(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '*' || byte == '?' || (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace kestrel
