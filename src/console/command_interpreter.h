// Runs one command through the command interpreter and waits for it to end.
//
// The interpreter is the program that COMSPEC names, started directly (never through a shell, which
// would read "$$" in a file name as its own process number) with the arguments "/C" and the command.
// Without COMSPEC a small built-in interpreter stands in; it knows only "DEL name", which deletes that
// one file and quietly does nothing when the file is missing.
#pragma once

#include <string_view>

#include "console/system_calls.h"

namespace kestrel {

class CommandInterpreter {
 public:
  explicit CommandInterpreter(SystemCalls& calls) : calls_(calls) {}

  // 0 once the command has run, whatever it did; the system's error number when the interpreter could
  // not be started.
  int run(std::string_view command);

 private:
  void runBuiltIn(std::string_view command);

  SystemCalls& calls_;
};

}  // namespace kestrel
