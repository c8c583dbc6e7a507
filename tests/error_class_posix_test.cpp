// The native errors that no fault made here can produce (the whole-run tests meet a missing file or
// directory, a refused access, a full disk, a name too long and a directory in a file's place for
// real), each a class the failure table gives a message of its own.
#include "ports/error_class.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct NativeCase {
  int error;
  const char* name;
  ErrorClass expected;
};

constexpr NativeCase kCases[] = {
    {ETXTBSY, "ETXTBSY", ErrorClass::sharingConflict},  // "Permission denied"
    {EBUSY, "EBUSY", ErrorClass::sharingConflict},      // "Permission denied": the file is in use
    {EDQUOT, "EDQUOT", ErrorClass::diskFull},           // "Disk full": the user's quota
    {EROFS, "EROFS", ErrorClass::writeProtected},
    {ENOMEDIUM, "ENOMEDIUM", ErrorClass::notReady},       // "Disk not ready"
    {EMEDIUMTYPE, "EMEDIUMTYPE", ErrorClass::badMedium},  // "Disk-media error"
    {ESTALE, "ESTALE", ErrorClass::noDevice},             // "Device unavailable": a share gone away
    {EIO, "EIO", ErrorClass::deviceError},                // "Device I/O error"
    {ENOMEM, "ENOMEM", ErrorClass::outOfMemory},          // "Out of memory" for the interpreter
    {EOVERFLOW, "EOVERFLOW", ErrorClass::other},
};

TEST(ErrorClassPosix, ClassesTheFailureTableTellsApart) {
  for (const NativeCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorClassOf(row.error), row.expected);
  }
}

}  // namespace
}  // namespace kestrel
