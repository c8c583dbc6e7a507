/*
 * Hands the help a fixed shell-style assignment, a literal, so the view stays valid throughout the
 * run.
 */
#include "platform/setting_example.h"

namespace kestrel {

std::string_view settingExample() { return "RA=/srv/ra/"; }

}  // namespace kestrel
