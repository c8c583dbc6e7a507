// The native half of the failure table on this system: the error numbers a call can answer with, and
// the portable class each one stands for.
#include "platform/error_class.h"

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
    {0, "0", ErrorClass::none},
    {ENOENT, "ENOENT", ErrorClass::missingFile},
    {ENOTDIR, "ENOTDIR", ErrorClass::missingPath},
    {ELOOP, "ELOOP", ErrorClass::missingPath},
    {ENAMETOOLONG, "ENAMETOOLONG", ErrorClass::badName},
    {EILSEQ, "EILSEQ", ErrorClass::badName},
    {EINVAL, "EINVAL", ErrorClass::badName},
    {ETXTBSY, "ETXTBSY", ErrorClass::sharingConflict},
    {EBUSY, "EBUSY", ErrorClass::sharingConflict},
    {EAGAIN, "EAGAIN", ErrorClass::sharingConflict},
    {EDEADLK, "EDEADLK", ErrorClass::sharingConflict},
    {EACCES, "EACCES", ErrorClass::accessRefused},
    {EPERM, "EPERM", ErrorClass::accessRefused},
    {EISDIR, "EISDIR", ErrorClass::accessRefused},
    {EMFILE, "EMFILE", ErrorClass::tooManyOpenFiles},
    {ENFILE, "ENFILE", ErrorClass::tooManyOpenFiles},
    {ENOSPC, "ENOSPC", ErrorClass::diskFull},
    {EDQUOT, "EDQUOT", ErrorClass::diskFull},
    {EFBIG, "EFBIG", ErrorClass::diskFull},
    {EROFS, "EROFS", ErrorClass::writeProtected},
    {ENOMEDIUM, "ENOMEDIUM", ErrorClass::notReady},
    {EMEDIUMTYPE, "EMEDIUMTYPE", ErrorClass::badMedium},
    {ENXIO, "ENXIO", ErrorClass::noDevice},
    {ENODEV, "ENODEV", ErrorClass::noDevice},
    {ESTALE, "ESTALE", ErrorClass::noDevice},
    {EIO, "EIO", ErrorClass::deviceError},
    {ENOMEM, "ENOMEM", ErrorClass::outOfMemory},
    {E2BIG, "E2BIG", ErrorClass::outOfMemory},
    {EOVERFLOW, "EOVERFLOW", ErrorClass::other},
    {EOPNOTSUPP, "EOPNOTSUPP", ErrorClass::other},
};

TEST(ErrorClassPosix, EveryNativeError) {
  for (const NativeCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorClassOf(row.error), row.expected);
  }
}

}  // namespace
}  // namespace kestrel
