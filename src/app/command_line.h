// The program's arguments. A conversion takes none; --help (or -h, or /? as on DOS) and --version only
// print, and anything else is a usage error. None of them opens, creates or paints anything.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrel {

struct CommandLine {
  enum class Action { convert, help, version, usageError };
  Action action = Action::convert;
  std::string text;    // what to print: on standard output, or standard error for a usage error
  int exitStatus = 0;  // for every action but convert
};

// `arguments` without the program's own name.
CommandLine readCommandLine(std::span<const char* const> arguments);

}  // namespace kestrel
