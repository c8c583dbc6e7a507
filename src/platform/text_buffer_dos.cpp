#include "platform/text_buffer.h"

#include <array>

namespace kestrel {
namespace {

// The redirected text goes out whenever this fills: the data segment has no room for a whole run's.
std::array<char, 4096> gText;

}  // namespace

std::span<char> textBuffer() { return gText; }

}  // namespace kestrel
