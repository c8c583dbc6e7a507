/*
 * Supplies CR LF as a view of a literal, valid for the whole run.
 */
#include "platform/line_end.h"

namespace kestrel {

std::string_view textLineEnd() { return "\r\n"; }

}  // namespace kestrel
