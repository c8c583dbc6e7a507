#include "platform/dos/bytes.h"

namespace kestrel::dos {

// One string instruction for the whole range: on a 386 some four clocks a byte, where a loop takes
// a dozen or more. The direction flag is clear, as the start-up and every routine that sets it leave it.
void* copyBytes(void* to, const void* from, std::size_t count) {
  void* out = to;
  asm volatile("rep movsb" : "+D"(out), "+S"(from), "+c"(count) : : "memory");
  return to;
}

void* fillBytes(void* to, int value, std::size_t count) {
  void* out = to;
  asm volatile("rep stosb" : "+D"(out), "+c"(count) : "a"(value) : "memory");
  return to;
}

}  // namespace kestrel::dos
