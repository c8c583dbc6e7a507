// What kind of terminal the environment says the screen is: one that takes no escape sequences at all
// (TERM=dumb, an editor's shell buffer), one without colours (NO_COLOR set and not empty), one whose
// character set is not UTF-8 (the first of LC_ALL, LC_CTYPE and LANG that is set and not empty names
// another, LANG=C say). Only the variables are read; no locale is loaded.
#pragma once

#include <string>
#include <string_view>

#include "base/function_ref.h"
#include "console/render_style.h"

namespace kestrel {

struct TerminalKind {
  bool plain = false;  // the text only, as when standard output is redirected
  RenderStyle style;
};

// `variable` gives the value of an environment variable, empty when it is not set.
TerminalKind terminalKind(FunctionRef<std::string(std::string_view)> variable);

}  // namespace kestrel
