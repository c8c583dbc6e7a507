/*
 * Supplies the Windows wording; each doubled backslash is one in the text: C:\RA\.
 */
#include "platform/setting_example.h"

namespace kestrel {

std::string_view settingExample() { return "SET RA=C:\\RA\\"; }
std::string_view helpCommand() { return "KESTREL /?"; }
std::string_view interpreterFallbackWords() { return "\\COMMAND.COM in the root folder of the current drive"; }

}  // namespace kestrel
