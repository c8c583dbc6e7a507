#include "conversion/command_interpreter.h"

#include <string>

#include "base/ascii.h"

namespace kestrel {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Result<void> CommandInterpreter::run(std::string_view command) {
  std::string interpreter = calls_.environmentValue("COMSPEC");
  if (interpreter.empty()) interpreter = calls_.environmentValue("ComSpec");
  // A path with spaces is often set in quotes ("C:\Program Files\...\cmd.exe"); the program is the path.
  if (interpreter.size() >= 2 && interpreter.front() == '"' && interpreter.back() == '"') {
    interpreter = interpreter.substr(1, interpreter.size() - 2);
  }
  if (interpreter.empty()) interpreter = fallbackInterpreter();
  if (interpreter.empty()) {
    runBuiltIn(command);
    return {};
  }
  const std::string_view arguments[] = {"/C", command};
  return calls_.runProgram(interpreter, arguments, [] {});
}

void CommandInterpreter::runBuiltIn(std::string_view command) {
  command = trimmed(command);
  const std::string_view verb = command.substr(0, command.find(' '));
  if (!sameIgnoringAsciiCase(verb, "DEL")) return;
  // The name as the run gives it, which is the one it opened: never looked up again, so that a file
  // the run never used is never deleted.
  const std::string_view name = trimmed(command.substr(verb.size()));
  if (!name.empty()) (void)calls_.remove(std::string(name));  // a missing file is quietly no file
}

}  // namespace kestrel
