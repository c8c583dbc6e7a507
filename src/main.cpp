// Wires the program together: the console that fits where standard output goes, the system's calls
// and keyboard, and the run.
#include <exception>
#include <memory>
#include <string>

#include "console/stream_console.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/system_calls.h"
#include "platform/terminal.h"

int main() {
  using namespace kestrel;
  ignoreBrokenPipe();
  const bool outputIsTerminal = standardOutputIsTerminal();
  const std::unique_ptr<Terminal> terminal = openTerminal(outputIsTerminal);
  try {
    std::unique_ptr<TextConsole> console;
    if (terminal) {
      console = std::make_unique<TerminalConsole>(*terminal, terminal->rows(), terminal->columns(),
                                                  outputIsTerminal ? nullptr : &standardOutput());
    } else {
      console = std::make_unique<StreamConsole>(standardOutput());
    }
    return ConversionRun(*console, platformCalls(), platformKeyboard()).run();
  } catch (const std::exception& failure) {
    // What the run does not report itself (memory running out, say) still gives the terminal back.
    standardError().put(std::string("kestrel: ") + failure.what() + "\n");
    return kExitFailed;
  }
}
