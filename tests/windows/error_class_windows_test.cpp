// The native half of the failure table on Windows: the GetLastError() values a call can answer with,
// and the portable class each one stands for. Built for Windows and run under Wine; a plain program,
// since the test framework is not built for Windows here.
#include <cstdio>

#include <windows.h>

#include "platform/error_class.h"

namespace {

using kestrel::ErrorClass;

struct NativeCase {
  DWORD error;
  const char* name;
  ErrorClass expected;
};

const NativeCase kCases[] = {
    {ERROR_SUCCESS, "ERROR_SUCCESS", ErrorClass::none},
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND", ErrorClass::missingFile},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND", ErrorClass::missingPath},
    {ERROR_BAD_PATHNAME, "ERROR_BAD_PATHNAME", ErrorClass::missingPath},
    {ERROR_DIRECTORY, "ERROR_DIRECTORY", ErrorClass::missingPath},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME", ErrorClass::badName},
    {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE", ErrorClass::badName},
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION", ErrorClass::sharingConflict},
    {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION", ErrorClass::sharingConflict},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED", ErrorClass::accessRefused},
    {ERROR_CANNOT_MAKE, "ERROR_CANNOT_MAKE", ErrorClass::noRoomForEntry},
    {ERROR_TOO_MANY_OPEN_FILES, "ERROR_TOO_MANY_OPEN_FILES", ErrorClass::tooManyOpenFiles},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL", ErrorClass::diskFull},
    {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL", ErrorClass::diskFull},
    {1295, "ERROR_DISK_QUOTA_EXCEEDED", ErrorClass::diskFull},  // not named by MinGW-w64's headers
    {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT", ErrorClass::writeProtected},
    {ERROR_NOT_READY, "ERROR_NOT_READY", ErrorClass::notReady},
    {ERROR_NO_MEDIA_IN_DRIVE, "ERROR_NO_MEDIA_IN_DRIVE", ErrorClass::notReady},
    {ERROR_CRC, "ERROR_CRC", ErrorClass::badMedium},
    {ERROR_SECTOR_NOT_FOUND, "ERROR_SECTOR_NOT_FOUND", ErrorClass::badMedium},
    {ERROR_NOT_DOS_DISK, "ERROR_NOT_DOS_DISK", ErrorClass::badMedium},
    {ERROR_SEEK, "ERROR_SEEK", ErrorClass::badMedium},
    {ERROR_UNRECOGNIZED_VOLUME, "ERROR_UNRECOGNIZED_VOLUME", ErrorClass::badMedium},
    {ERROR_UNRECOGNIZED_MEDIA, "ERROR_UNRECOGNIZED_MEDIA", ErrorClass::badMedium},
    {ERROR_FILE_CORRUPT, "ERROR_FILE_CORRUPT", ErrorClass::badMedium},
    {ERROR_DISK_CORRUPT, "ERROR_DISK_CORRUPT", ErrorClass::badMedium},
    {ERROR_WRITE_FAULT, "ERROR_WRITE_FAULT", ErrorClass::writeFault},
    {ERROR_NET_WRITE_FAULT, "ERROR_NET_WRITE_FAULT", ErrorClass::writeFault},
    {ERROR_INVALID_DRIVE, "ERROR_INVALID_DRIVE", ErrorClass::noDevice},
    {ERROR_BAD_UNIT, "ERROR_BAD_UNIT", ErrorClass::noDevice},
    {ERROR_DEV_NOT_EXIST, "ERROR_DEV_NOT_EXIST", ErrorClass::noDevice},
    {ERROR_BAD_NETPATH, "ERROR_BAD_NETPATH", ErrorClass::noDevice},
    {ERROR_BAD_NET_NAME, "ERROR_BAD_NET_NAME", ErrorClass::noDevice},
    {ERROR_NETNAME_DELETED, "ERROR_NETNAME_DELETED", ErrorClass::noDevice},
    {ERROR_DEVICE_NOT_CONNECTED, "ERROR_DEVICE_NOT_CONNECTED", ErrorClass::noDevice},
    {ERROR_UNEXP_NET_ERR, "ERROR_UNEXP_NET_ERR", ErrorClass::noDevice},
    {ERROR_READ_FAULT, "ERROR_READ_FAULT", ErrorClass::deviceError},
    {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE", ErrorClass::deviceError},
    {ERROR_IO_DEVICE, "ERROR_IO_DEVICE", ErrorClass::deviceError},
    {ERROR_SEM_TIMEOUT, "ERROR_SEM_TIMEOUT", ErrorClass::deviceError},
    {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY", ErrorClass::outOfMemory},
    {ERROR_OUTOFMEMORY, "ERROR_OUTOFMEMORY", ErrorClass::outOfMemory},
    {ERROR_COMMITMENT_LIMIT, "ERROR_COMMITMENT_LIMIT", ErrorClass::outOfMemory},
    {ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION", ErrorClass::other},
};

}  // namespace

int main() {
  int passed = 0;
  int failed = 0;
  for (const NativeCase& row : kCases) {
    const ErrorClass got = kestrel::errorClassOf(static_cast<int>(row.error));
    if (got == row.expected) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAILED: %s gives class %d, expected %d\n", row.name, static_cast<int>(got),
                  static_cast<int>(row.expected));
    }
  }
  std::printf("error classes: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
