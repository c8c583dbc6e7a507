#include "ports/error_class.h"

#include "platform/dos/dos_errors.h"

namespace kestrel {

// DOS's error codes (INT 21h, and the extended error of 59h that a failed critical error leaves).
ErrorClass errorClassOf(int nativeError) { return dos::classOfError(static_cast<std::uint16_t>(nativeError)); }

}  // namespace kestrel
