#include "platform/dos/bytes.h"

namespace kestrel::dos {

void* moveBytes(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  // Only a move to a higher address within the source's own bytes must go from the end; any other is
  // a copy (a move from the data up into the stack, above it, is no overlap).
  if (out <= in || out >= in + count) return copyBytes(to, from, count);
  out += count;
  in += count;
  while (count-- > 0) *--out = *--in;
  return to;
}

int compareBytes(const void* a, const void* b, std::size_t count) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; count > 0; --count, ++x, ++y) {
    if (*x != *y) return *x - *y;
  }
  return 0;
}

const void* findByte(const void* in, int value, std::size_t count) {
  const auto* at = static_cast<const unsigned char*>(in);
  for (; count > 0; --count, ++at) {
    if (*at == static_cast<unsigned char>(value)) return at;
  }
  return nullptr;
}

}  // namespace kestrel::dos
