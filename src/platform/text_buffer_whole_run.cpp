#include "platform/text_buffer.h"

#include <array>

namespace kestrel {
namespace {

// A whole run's text.
std::array<char, 48 * 1024> gText;

}  // namespace

std::span<char> textBuffer() { return gText; }

}  // namespace kestrel
