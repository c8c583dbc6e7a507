// The one map from the system's error numbers to the failure report's messages.
#pragma once

#include "conversion/run_failure.h"

namespace kestrel {

// Stands for a write that the disk took only part of; no system error number has this value.
inline constexpr int kShortWrite = -1;

// The report's message for `error` at `step`.
const char* failureMessage(Step step, int error);

// Whether `error` refuses one way of opening a file, so that opening for record access tries the next.
bool isAccessRefusal(int error);
// Whether `error` says that the file to open does not exist (its directory does).
bool isMissingFile(int error);

}  // namespace kestrel
