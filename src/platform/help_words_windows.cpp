/*
 * Gives the help its Windows wording; the fallback's leading space separates it from the
 * interpreter's name.
 */
#include "platform/help_words.h"

namespace kestrel {

std::string_view settingExample() { return "SET RA=C:\\RA\\"; }
std::string_view helpCommand() { return "KESTREL /?"; }
std::string_view interpreterFallbackWords() { return " in the root folder of the current drive"; }

}  // namespace kestrel
