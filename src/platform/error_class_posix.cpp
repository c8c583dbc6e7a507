#include "ports/error_class.h"

#include <cerrno>

namespace kestrel {

ErrorClass errorClassOf(int nativeError) {
  switch (nativeError) {
    case 0: return ErrorClass::none;
    case ENOENT: return ErrorClass::missingFile;   // or its directory: a create then tells
    case ENOTDIR: return ErrorClass::missingPath;  // a regular file where a directory should be
    case ELOOP: return ErrorClass::accessRefused;  // links that lead round in a loop: the file cannot be had
    case ENAMETOOLONG:
    case EILSEQ:  // bytes the file system cannot hold in a name
    case EINVAL: return ErrorClass::badName;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:  // a mandatory lock (EWOULDBLOCK is the same number here)
    case EDEADLK: return ErrorClass::sharingConflict;
    case EACCES:
    case EPERM:
    case EISDIR: return ErrorClass::accessRefused;  // a directory cannot be used as the file
    case EMFILE:
    case ENFILE: return ErrorClass::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorClass::diskFull;  // past the file-size limit the disk takes nothing more
    case EROFS: return ErrorClass::writeProtected;
    case ENOMEDIUM: return ErrorClass::notReady;
    case EMEDIUMTYPE: return ErrorClass::badMedium;
    case ENXIO:
    case ENODEV:
    case ESTALE: return ErrorClass::noDevice;  // a network share gone from under the run
    case EIO: return ErrorClass::deviceError;
    case ENOMEM:
    case E2BIG: return ErrorClass::outOfMemory;  // no room for the environment a program inherits
    default: return ErrorClass::other;
  }
}

}  // namespace kestrel
