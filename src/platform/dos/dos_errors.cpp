#include "platform/dos/dos_errors.h"

namespace kestrel::dos {

ErrorClass classOfError(std::uint16_t code) {
  switch (code) {
    case 0x00: return ErrorClass::none;
    case 0x02: return ErrorClass::missingFile;       // file not found
    case 0x03: return ErrorClass::missingPath;       // path not found
    case 0x04: return ErrorClass::tooManyOpenFiles;  // too many open files
    case 0x05: return ErrorClass::accessRefused;     // access denied
    case 0x08: return ErrorClass::outOfMemory;       // not enough memory
    case 0x0F: return ErrorClass::noDevice;          // invalid drive
    case 0x13: return ErrorClass::writeProtected;    // disk write-protected
    case 0x14: return ErrorClass::noDevice;          // unknown unit
    case 0x15: return ErrorClass::notReady;          // drive not ready
    case 0x17:                                       // CRC error
    case 0x19:                                       // seek error
    case 0x1A:                                       // unknown media type
    case 0x1B: return ErrorClass::badMedium;         // sector not found
    case 0x1D: return ErrorClass::writeFault;        // write fault
    case 0x1E:                                       // read fault
    case 0x1F: return ErrorClass::deviceError;       // general failure
    case 0x20:                                       // sharing violation
    case 0x21: return ErrorClass::sharingConflict;   // lock violation
    case 0x52: return ErrorClass::noRoomForEntry;    // cannot make directory entry
    default: return ErrorClass::other;
  }
}

ErrorClass classOfMissing(const MissingFacts& facts) {
  if (!facts.directoryThere) return ErrorClass::missingPath;
  if (!facts.creating) return facts.fileThere ? ErrorClass::accessRefused : ErrorClass::missingFile;
  // The directory is there and the file could not be made in it: no room on the disk, no free entry
  // in a root directory, or writing refused.
  if (facts.diskFull) return ErrorClass::diskFull;
  if (facts.inRoot) return ErrorClass::noRoomForEntry;
  return ErrorClass::accessRefused;
}

}  // namespace kestrel::dos
