// The portable kinds of failure a system call can answer with.
//
// The platform files turn the system's own error number (errno, GetLastError()) into one of these at
// the border; which message the failure report then shows for it is decided on the portable side, by
// the failure messages of the conversion.
#pragma once

#include <cstdint>

namespace kestrel {

enum class ErrorClass : std::uint8_t {
  none,              // the call succeeded
  missingFile,       // the file does not exist (its directory may)
  missingPath,       // a directory part of the name does not exist or is no directory
  badName,           // a character the file system cannot hold in a name, or a part too long
  sharingConflict,   // another process holds the file: a sharing or lock conflict
  accessRefused,     // the system refuses this kind of access to the file
  noRoomForEntry,    // the directory has no free entry for a new file
  tooManyOpenFiles,  // the process or the system has no free file handle
  diskFull,          // the disk (or a quota, or a size limit) takes no more bytes
  shortWrite,        // a write that the disk took only part of
  writeProtected,    // the medium or the file system is read-only
  notReady,          // no medium in the drive
  badMedium,         // the medium is unreadable or of a type the drive does not know
  writeFault,        // the device failed to write
  noDevice,          // the drive or device does not exist or has gone away
  deviceError,       // any other failure of the device
  outOfMemory,       // not enough memory (to start a program, say)
  other,             // anything else the system refuses
};

// The class of the system's own error number on the system the program runs on.
ErrorClass errorClassOf(int nativeError);

}  // namespace kestrel
