// How RA is set on this system, for the help text.
#pragma once

#include <string_view>

namespace kestrel {

std::string_view settingExample();

}  // namespace kestrel
