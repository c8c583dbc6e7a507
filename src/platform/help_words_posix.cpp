/*
 * Gives the help its POSIX wording, as views of literals that never expire.
 */
#include "platform/help_words.h"

namespace kestrel {

std::string_view settingExample() { return "RA=/srv/ra/"; }
std::string_view helpCommand() { return "kestrel --help"; }
std::string_view interpreterFallbackWords() { return "KESTREL deletes the file itself"; }

}  // namespace kestrel
