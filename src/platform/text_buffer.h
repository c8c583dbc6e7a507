// The buffer the redirected text is collected in, to go out in one write at each flush or when it
// fills: room for a whole run of 200 areas, except where memory is short (DOS).
#pragma once

#include <span>

namespace kestrel {

std::span<char> textBuffer();

}  // namespace kestrel
