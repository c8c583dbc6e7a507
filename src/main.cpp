#include <memory>

#include "console/keyboard.h"
#include "console/standard_streams.h"
#include "console/stream_console.h"
#include "console/system_calls.h"
#include "console/terminal.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"

int main() {
  using namespace kestrel;
  const bool outputIsTerminal = standardOutputIsTerminal();
  const std::unique_ptr<Terminal> terminal = openTerminal(outputIsTerminal);
  std::unique_ptr<TextConsole> console;
  if (terminal) {
    console = std::make_unique<TerminalConsole>(*terminal, outputIsTerminal ? nullptr : &standardOutput());
  } else {
    console = std::make_unique<StreamConsole>(standardOutput());
  }
  return ConversionRun(*console, platformCalls(), platformKeyboard()).run();
}
