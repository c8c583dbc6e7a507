/*
 * Derives the terminal's kind from environment variables alone, asked for through the caller's
 * function, so no locale is loaded.
 */
#include "console/terminal_kind.h"

#include <algorithm>
#include <cctype>

namespace kestrel {
namespace {

// "en_GB.UTF-8", "C.utf8", "de_DE.UTF-8@euro": the character set after the dot, ignoring case and dashes.
bool namesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string charset;
  for (const char c : locale.substr(dot + 1)) {
    if (c == '@') break;
    // The cast matters because tolower is undefined for negative char values. "UTF-8" and "utf8"
    // both end up as "utf8".
    if (c != '-') charset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return charset == "utf8";
}

}  // namespace

TerminalKind terminalKind(FunctionRef<std::string(std::string_view)> variable) {
  TerminalKind kind;
  kind.plain = variable("TERM") == "dumb";
  kind.style.colours = variable("NO_COLOR").empty();
  for (const std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string locale = variable(name);
    // The first non-empty variable decides, even against UTF-8: LC_ALL=C with LANG=en_GB.UTF-8
    // gives false. With none set, the style's default stands.
    if (locale.empty()) continue;
    kind.style.utf8 = namesUtf8(locale);
    break;
  }
  return kind;
}

}  // namespace kestrel
