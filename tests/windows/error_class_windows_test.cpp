// The native errors that no fault made under Wine can produce (the Windows whole-run tests meet a
// missing file, directory and drive, a refused access and a sharing conflict for real), each a class the
// failure table gives a message of its own.
#include "ports/error_class.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct NativeCase {
  DWORD error;
  const char* name;
  ErrorClass expected;
};

const NativeCase kCases[] = {
    {ERROR_CANNOT_MAKE, "ERROR_CANNOT_MAKE", ErrorClass::noRoomForEntry},  // "Too many files"
    {ERROR_DISK_FULL, "ERROR_DISK_FULL", ErrorClass::diskFull},            // "Disk full"
    {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT", ErrorClass::writeProtected},
    {ERROR_NOT_READY, "ERROR_NOT_READY", ErrorClass::notReady},         // "Disk not ready"
    {ERROR_CRC, "ERROR_CRC", ErrorClass::badMedium},                    // "Disk-media error"
    {ERROR_WRITE_FAULT, "ERROR_WRITE_FAULT", ErrorClass::writeFault},   // "Device fault"
    {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE", ErrorClass::deviceError},  // "Device I/O error"
    {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY", ErrorClass::outOfMemory},
    {ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION", ErrorClass::other},
};

TEST(ErrorClassWindows, ClassesTheFailureTableTellsApart) {
  for (const NativeCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorClassOf(static_cast<int>(row.error)), row.expected);
  }
}

}  // namespace
}  // namespace kestrel
