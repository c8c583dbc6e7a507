#include "app/command_line.h"

#include "app/format_characters.h"
#include "conversion/conversion_run.h"
#include "conversion/exit_status.h"
#include "platform/help_words.h"
#include "platform/line_end.h"
#include "ports/system_calls.h"

namespace kestrel {
namespace {

// The help text, with "\n" line ends: one screen of 80 x 25 at most (79 columns, 23 lines, so that
// nothing wraps and "Usage:" stays in view above the prompt), in this system's own words. The manual
// page and the README hold the whole story.
std::string usage() {
  std::string text =
      "Usage: kestrel [--help | -h | /? | --version]\n"
      "\n"
      "Turns the file areas of a RemoteAccess board (FILES.RA) into the control file\n"
      "FLSEARCH.CTL, one line per area, while it shows its progress. A conversion\n"
      "takes no arguments and asks nothing.\n"
      "\n"
      "Environment:\n"
      "  RA       the board's main directory, with its closing separator\n"
      "           (";
  text += settingExample();
  text +=
      "); unset: the current directory, if FILES.RA is there\n"
      "  COMSPEC  what deletes the scratch file; unset:\n"
      "           ";
  text += fallbackInterpreter();
  text += interpreterFallbackWords();
  text +=
      "\n"
      "\n"
      "Files:\n"
      "  FILES.RA      in RA: the file areas, read only (created empty if missing)\n"
      "  FLSEARCH.CTL  in RA: the control file, created or replaced\n"
      "  TEMP$$$$      in the current directory: a scratch file, deleted at the end\n"
      "\n"
      "Exit status:\n"
      "  0  the board was converted (or this text or the version was shown)\n"
      "  1  a failure report, an end by Ctrl-C or a signal, or text that was lost\n"
      "  2  neither RA nor FILES.RA in the current directory, or a wrong argument\n";
  return text;
}

// The version, and under it the copyright and the licence, as well-kept command-line tools give them.
std::string versionText() {
  std::string text = std::string("kestrel ") + KESTREL_VERSION + "\n";
  text += BannerLines::kCopyright;
  text += "\nLicense FSFAP: offered as-is, without any warranty\n";
  return text;
}

// `text` with each "\n" made the system's own line end.
std::string withLineEnds(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += textLineEnd();
    } else {
      out += c;
    }
  }
  return out;
}

// The length of the valid UTF-8 sequence of a printable character at the start of `text`, or 0 for
// a byte that starts none: a control character (C0, DEL, or C1 as 0x80-0x9F on an 8-bit terminal or
// as U+0080-U+009F), a format character, a stray or cut sequence, an overlong form, a surrogate, or
// past U+10FFFF.
std::size_t printableLength(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || text.size() < length) return 0;
  unsigned point = lead & (0x7Fu >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(at) & 0x3Fu);
  }
  const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return point >= 0x80 && point <= 0x9F ? 0 : isFormatCharacter(static_cast<char32_t>(point)) ? 0 : length;
}

// `text` with every byte that is not part of printable UTF-8 written out (\033, \a, \n, \t, \xHH)
// and a backslash doubled, so that the message is one line and nothing in it acts on a terminal, an
// 8-bit one (where 0x9B starts a control sequence) included.
std::string escaped(std::string_view text) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t taken = 1;
    switch (byte) {
      case 0x1B: out += "\\033"; break;
      case '\a': out += "\\a"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (const std::size_t length = printableLength(text); length > 0) {
          out.append(text.substr(0, length));
          taken = length;
        } else {
          out += "\\x";
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0x0F];
        }
    }
    text.remove_prefix(taken);
  }
  return out;
}

}  // namespace

CommandLine readCommandLine(std::span<const char* const> arguments) {
  if (arguments.empty()) return {};
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && (first == "--help" || first == "-h" || first == "/?")) {
    return {CommandLine::Action::help, withLineEnds(usage()), kExitShown};
  }
  if (arguments.size() == 1 && first == "--version") {
    return {CommandLine::Action::version, withLineEnds(versionText()), kExitShown};
  }
  // The first argument that is not understood alone: the one named in the message.
  std::string_view wrong = first;
  if (first == "--help" || first == "-h" || first == "/?" || first == "--version") wrong = arguments[1];
  std::string message = "kestrel: unknown argument '";
  message += escaped(wrong);
  message += "'; see '";
  message += helpCommand();
  message += "'\n";
  return {CommandLine::Action::usageError, withLineEnds(message), kExitWrongArgument};
}

}  // namespace kestrel
