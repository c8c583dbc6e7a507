// Whether the program's standard input and output are a terminal (the console, on DOS and Windows).
#pragma once

namespace kestrel {

bool standardInputIsTerminal();
bool standardOutputIsTerminal();

}  // namespace kestrel
