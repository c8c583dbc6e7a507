#include "platform/setting_example.h"

namespace kestrel {

std::string_view settingExample() { return "SET RA=C:\\RA\\"; }

}  // namespace kestrel
