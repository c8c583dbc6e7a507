// Wires the program together: the process's standard descriptors and signals, the arguments, the
// display that fits the screen device (VT sequences for a terminal, cells for a console of cells) and
// what the terminal can show, the console that fits where standard output goes, the system's calls
// and keyboard, and the run.
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/displays.h"
#include "app/paint_before_blocking.h"
#include "console/stream_console.h"
#include "console/terminal_console.h"
#include "conversion/conversion_run.h"
#include "platform/clock.h"
#include "platform/line_end.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/terminal_device.h"
#include "platform/terminal_probes.h"
#include "ports/keyboard.h"
#include "ports/system_calls.h"

// An exception that nothing catches ends the program at once. The program itself throws none; the
// library's own handler would first print the type of one thrown by the library's code, which links a
// whole C++ name demangler into the static program.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace {

// The program allocates only a little, at start and for file names; when even that fails there is no
// run to report it, so the terminal is given back and the program ends with one line.
void onOutOfMemory() {
  kestrel::giveBackTerminal();
  kestrel::standardError().put("kestrel: out of memory\n");
  std::_Exit(kestrel::kExitFailed);
}

// The status of a run whose text went to standard output: a text that could not all be written there
// (a full disk, /dev/full, a closed pipe) is said once on standard error, and a success is then none.
// A failed run keeps its own status; its files are as the run left them either way.
int withTextKept(int status) {
  if (!kestrel::standardOutput().refused()) return status;
  kestrel::startErrorLine();
  kestrel::standardError().put("kestrel: cannot write to standard output");
  kestrel::standardError().put(kestrel::textLineEnd());
  return status == kestrel::kExitConverted || status == kestrel::kExitShown ? kestrel::kExitFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel;
  std::set_new_handler(onOutOfMemory);
  ensureStandardDescriptors();
  setProcessSignalPolicy();

  const std::size_t given = argc > 0 ? static_cast<std::size_t>(argc) - 1 : 0;
  const CommandLine commandLine = readCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), given));
  if (commandLine.action == CommandLine::Action::usageError) {
    standardError().put(commandLine.text);
    return commandLine.exitStatus;
  }
  if (commandLine.action != CommandLine::Action::convert) {
    standardOutput().put(commandLine.text);
    return withTextKept(commandLine.exitStatus);
  }

  SystemCalls& calls = platformCalls();
  const TerminalKind kind = readTerminalKind([&calls](std::string_view name) { return calls.environmentValue(name); });
  const bool outputIsTerminal = standardOutputIsTerminal();
  ScreenDevice device = kind.plain ? ScreenDevice{} : openScreenDevice(outputIsTerminal);
  // The text of a console that writes to a stream is collected here and goes out in one write at each
  // flush or whenever it fills: 4 KiB, as a C library's stream buffer, on every system.
  static std::array<char, 4096> text;
  // Only the display and the console in use are made: each is a few kilobytes of cells.
  const std::unique_ptr<Display> display = openDisplay(device, kind.style);
  std::unique_ptr<TextConsole> console;
  if (display) {
    console = std::make_unique<TerminalConsole>(*display, platformClock(),
                                                outputIsTerminal ? nullptr : &standardOutput(), text);
  } else {
    // Plain text; on a terminal (TERM=dumb) with glyphs for the bytes that would act on it.
    if (outputIsTerminal) {
      console = std::make_unique<GlyphStreamConsole>(standardOutput(), text, kind.style.utf8);
    } else {
      console = std::make_unique<StreamConsole>(standardOutput(), text);
    }
  }
  // Every call of the run's paints the picture first: beside the console it paints.
  PaintBeforeBlocking paintingCalls(calls, *console);
  return withTextKept(ConversionRun(*console, paintingCalls, platformKeyboard()).run());
}
