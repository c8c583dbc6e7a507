// Runs one command through the command interpreter and waits for it to end.
//
// The interpreter is the program that COMSPEC names, started directly (never through a shell, which
// would read "$$" in a file name as its own process number) with the arguments "/C" and the command.
// Windows itself names the variable "ComSpec", which is looked up when there is no COMSPEC. Without
// either, the system's fallback interpreter is used; where the system has none, a small built-in one
// stands in, which knows only "DEL name": it deletes the file of that exact name, quietly doing nothing
// when the file is missing.
#pragma once

#include <string>
#include <string_view>

#include "ports/system_calls.h"

namespace kestrel {

class CommandInterpreter {
 public:
  explicit CommandInterpreter(SystemCalls& calls) : calls_(calls) {}

  // Succeeds once the command has run, whatever it did; fails with the class of the failure when the
  // interpreter could not be started.
  Result<void> run(std::string_view command);

 private:
  void runBuiltIn(std::string_view command);

  SystemCalls& calls_;
};

}  // namespace kestrel
