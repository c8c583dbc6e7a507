/*
 * Maps the program's arguments to an action, the text to show and an exit status, without printing
 * or exiting itself.
 */
#include "conversion/command_line.h"

#include "conversion/conversion_run.h"

namespace kestrel {
namespace {

// The exit statuses and file names are written out by hand here, so a change to the constants or
// to the run's file handling needs the same change in this text.
constexpr std::string_view kUsage =
    "Usage: kestrel [--help | --version]\n"
    "\n"
    "KESTREL turns the file-area configuration of a RemoteAccess board, FILES.RA, into the\n"
    "control file FLSEARCH.CTL, one line per file area, while it shows its progress on the\n"
    "screen. A conversion takes no arguments and asks nothing.\n"
    "\n"
    "Environment:\n"
    "  RA       the board's main directory, written with its closing separator (RA=/srv/ra/);\n"
    "           without it, the current directory, when FILES.RA is there\n"
    "  COMSPEC  the command interpreter that deletes the scratch file (or ComSpec); without\n"
    "           either, KESTREL deletes the file itself where the system has no interpreter\n"
    "\n"
    "Files:\n"
    "  FILES.RA      in RA: the file areas, read only (created empty when missing and RA is set)\n"
    "  FLSEARCH.CTL  in RA: the control file, created or replaced\n"
    "  TEMP$$$$      in the current directory: a scratch file, deleted at the end\n"
    "\n"
    "Exit status:\n"
    "  0  the board was converted (or this text or the version was shown)\n"
    "  1  the run ended in the failure report\n"
    "  2  neither RA nor FILES.RA in the current directory, or a wrong argument\n";

}  // namespace

CommandLine readCommandLine(std::span<const char* const> arguments) {
  // This must come first, because front() below needs at least one argument.
  if (arguments.empty()) return {};
  const std::string_view first = arguments.front();
  // An option counts only when it stands alone; with a second argument it falls through to the
  // usage error.
  if (arguments.size() == 1 && (first == "--help" || first == "-h" || first == "/?")) {
    return {CommandLine::Action::help, std::string(kUsage), kExitConverted};
  }
  if (arguments.size() == 1 && first == "--version") {
    return {CommandLine::Action::version, std::string("kestrel ") + KESTREL_VERSION + "\n", kExitConverted};
  }
  // The first argument that is not understood alone: the one named in the message.
  std::string_view wrong = first;
  // A known option gets here only with company, since alone it has returned above, so arguments[1]
  // exists. "--help extra" names 'extra', while "extra --help" names 'extra' as the first
  // argument.
  if (first == "--help" || first == "-h" || first == "/?" || first == "--version") wrong = arguments[1];
  // A wrong argument shares its exit status with a run that finds no board.
  return {CommandLine::Action::usageError,
          "kestrel: unknown argument '" + std::string(wrong) + "'; see 'kestrel --help'\n", kExitNoBoard};
}

}  // namespace kestrel
