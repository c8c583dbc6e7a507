// The failure report's message for each kind of failing step and portable error class.
#pragma once

#include "conversion/run_failure.h"
#include "ports/error_class.h"

namespace kestrel {

// The report's message for a failure of class `error` at `step`.
const char* failureMessage(Step step, ErrorClass error);

}  // namespace kestrel
