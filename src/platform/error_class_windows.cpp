/*
 * Sorts Windows system error numbers into the error classes shared with the other platforms,
 * through one switch that keeps no state. Several numbers fold into one class, so the exact cause
 * cannot be read back from the result. A number without a case of its own comes out as other, and
 * only 0 gives none.
 */
#include "ports/error_class.h"

#include <windows.h>

namespace kestrel {
namespace {

// The system's number for a full disk quota, which MinGW-w64's headers do not name.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

}  // namespace

ErrorClass errorClassOf(int nativeError) {
  // The system's error numbers are DWORDs, so the cast brings the int back to the type of the case
  // constants; -1 becomes 4294967295, matches no case and ends in other.
  switch (static_cast<DWORD>(nativeError)) {
    case ERROR_SUCCESS: return ErrorClass::none;
    case ERROR_FILE_NOT_FOUND: return ErrorClass::missingFile;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return ErrorClass::missingPath;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return ErrorClass::badName;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ErrorClass::sharingConflict;
    case ERROR_ACCESS_DENIED: return ErrorClass::accessRefused;
    // This is number 82, DOS's 0x52, which classOfError puts in the same class.
    case ERROR_CANNOT_MAKE: return ErrorClass::noRoomForEntry;
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorClass::tooManyOpenFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded: return ErrorClass::diskFull;
    case ERROR_WRITE_PROTECT: return ErrorClass::writeProtected;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE: return ErrorClass::notReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_DOS_DISK:
    case ERROR_SEEK:
    case ERROR_UNRECOGNIZED_VOLUME:
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT: return ErrorClass::badMedium;
    case ERROR_WRITE_FAULT:
    case ERROR_NET_WRITE_FAULT: return ErrorClass::writeFault;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_UNEXP_NET_ERR: return ErrorClass::noDevice;
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    // A device that does not answer in time can also report this timeout.
    case ERROR_SEM_TIMEOUT: return ErrorClass::deviceError;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT: return ErrorClass::outOfMemory;
    default: return ErrorClass::other;
  }
}

}  // namespace kestrel
