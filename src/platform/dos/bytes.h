// The memory functions of the DOS program's runtime (memcpy, memmove, memset, memcmp, memchr stand on
// them), written once, so that the same code runs in the tests of this machine (an x86 one): the
// ascending copy and the fill by the 386's string instructions (bytes_i386.cpp), the rest plain loops.
#pragma once

#include <cstddef>

namespace kestrel::dos {

void* copyBytes(void* to, const void* from, std::size_t count);
// As copyBytes, for ranges that may overlap: copies from the end when `to` lies above `from`.
void* moveBytes(void* to, const void* from, std::size_t count);
void* fillBytes(void* to, int value, std::size_t count);
int compareBytes(const void* a, const void* b, std::size_t count);
const void* findByte(const void* in, int value, std::size_t count);

}  // namespace kestrel::dos
