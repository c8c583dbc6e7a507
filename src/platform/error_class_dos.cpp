#include "platform/error_class.h"

namespace kestrel {

// DOS's error codes (INT 21h, and the extended error of 59h that a failed critical error leaves).
ErrorClass errorClassOf(int nativeError) {
  switch (nativeError) {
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

}  // namespace kestrel
