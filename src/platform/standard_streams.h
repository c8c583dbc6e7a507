// The program's standard input and output, as the console and the failure report use them.
#pragma once

#include <string_view>

#include "console/byte_sink.h"

namespace kestrel {

// Standard output as plain bytes. A write it cannot make (a full disk, a closed pipe) is dropped: the
// conversion goes on and its files are finished either way.
ByteSink& standardOutput();
// Standard error, the same way: for what is not the run's own text.
ByteSink& standardError();

// Opens the null device on any of standard input, output and error that is closed, before anything
// else opens a file, so that no file of the run takes the place of one of them.
void ensureStandardDescriptors();

// Writes all of `text` to standard output; false when the system refused it (a full disk, a closed
// pipe), for what must not be lost silently.
[[nodiscard]] bool writeStandardOutput(std::string_view text);

}  // namespace kestrel
