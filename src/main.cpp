// Wires the program together: the process's standard descriptors and signals, the arguments, the
// console that fits where standard output goes and what the terminal can show, the system's calls and
// keyboard, and the run.
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "console/stream_console.h"
#include "console/terminal_console.h"
#include "console/terminal_kind.h"
#include "conversion/command_line.h"
#include "conversion/conversion_run.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/system_calls.h"
#include "platform/terminal_device.h"

// An exception that nothing catches ends the program at once. The library's own handler would first
// print the exception's demangled type, which links a whole C++ name demangler into the static program
// for a case that cannot arise: main catches every failure the run does not report itself.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int main(int argc, char** argv) {
  using namespace kestrel;
  ensureStandardDescriptors();
  setProcessSignalPolicy();

  const std::size_t given = argc > 0 ? static_cast<std::size_t>(argc) - 1 : 0;
  const CommandLine commandLine = readCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), given));
  if (commandLine.action != CommandLine::Action::convert) {
    ByteSink& out = commandLine.action == CommandLine::Action::usageError ? standardError() : standardOutput();
    out.put(commandLine.text);
    return commandLine.exitStatus;
  }

  SystemCalls& calls = platformCalls();
  const TerminalKind kind = terminalKind([&calls](std::string_view name) { return calls.environmentValue(name); });
  const bool outputIsTerminal = standardOutputIsTerminal();
  const std::unique_ptr<Display> display = kind.plain ? nullptr : openDisplay(outputIsTerminal, kind.style);
  try {
    std::unique_ptr<TextConsole> console;
    if (display) {
      console = std::make_unique<TerminalConsole>(*display, outputIsTerminal ? nullptr : &standardOutput());
    } else {
      console = std::make_unique<StreamConsole>(standardOutput());
    }
    return ConversionRun(*console, calls, platformKeyboard()).run();
  } catch (const std::exception& failure) {
    // What the run does not report itself (memory running out, say) still gives the terminal back.
    standardError().put(std::string("kestrel: ") + failure.what() + "\n");
    return kExitFailed;
  }
}
