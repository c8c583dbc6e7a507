/*
 * Runs terminalKind over a table of made-up environments, passing a lookup function that reads
 * each row's map, and checks the plain, colours and utf8 answers.
 */
#include "console/terminal_kind.h"

#include <map>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct KindCase {
  // The transparent std::less<> lets find take a string_view without building a std::string key.
  std::map<std::string, std::string, std::less<>> environment;
  bool plain, colours, utf8;
};

TEST(TerminalKind, FromTheEnvironment) {
  const KindCase cases[] = {
      {{}, false, true, true},  // nothing set: as an ordinary UTF-8 terminal
      {{{"TERM", "xterm-256color"}, {"LANG", "en_US.UTF-8"}}, false, true, true},
      {{{"TERM", "dumb"}}, true, true, true},
      {{{"NO_COLOR", "1"}}, false, false, true},
      {{{"NO_COLOR", ""}}, false, true, true},  // set but empty is not the no-colour wish
      {{{"LANG", "C"}}, false, true, false},
      {{{"LC_ALL", "de_DE.ISO-8859-15@euro"}, {"LANG", "de_DE.UTF-8"}}, false, true, false},  // LC_ALL first
      {{{"LC_ALL", ""}, {"LC_CTYPE", "C.utf8"}, {"LANG", "C"}}, false, true, true},           // empty is not set
      {{{"LANG", "ja_JP.eucJP"}}, false, true, false},
  };
  for (const KindCase& c : cases) {
    const TerminalKind kind = terminalKind([&](std::string_view name) {
      const auto found = c.environment.find(name);
      // Unset and set-but-empty names both come back as an empty string, so terminalKind cannot
      // tell them apart.
      return found == c.environment.end() ? std::string() : found->second;
    });
    std::string trace;
    for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
    // A failed EXPECT lets the loop go on, so this names the row's variables in its message.
    SCOPED_TRACE(trace);
    EXPECT_EQ(kind.plain, c.plain);
    EXPECT_EQ(kind.style.colours, c.colours);
    EXPECT_EQ(kind.style.utf8, c.utf8);
  }
}

}  // namespace
}  // namespace kestrel
