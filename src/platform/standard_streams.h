// The program's standard input and output, as the console and the failure report use them.
#pragma once

#include "console/byte_sink.h"

namespace kestrel {

// Standard output as plain bytes. A write it cannot make (a full disk, a closed pipe) is dropped: the
// conversion goes on and its files are finished either way.
ByteSink& standardOutput();
// Standard error, the same way: for what is not the run's own text.
ByteSink& standardError();

bool standardInputIsTerminal();
bool standardOutputIsTerminal();

}  // namespace kestrel
