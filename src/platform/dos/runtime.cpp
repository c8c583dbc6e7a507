// The runtime of the DOS program, in place of a C library: it runs the constructors, reads the
// arguments from the command tail, runs main and gives its status back; it keeps a heap between the
// data and the stack; and it has the few memory and string functions, allocation functions and
// C++ library hooks that the program and the C++ library's headers call.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/dos/dos_calls.h"

extern "C" {
std::uint16_t __dos_psp;
extern char __heap_start[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
void* __dso_handle = nullptr;
}
int main(int argc, char** argv);

namespace {

// What the stack keeps for itself at the top of the data segment: a run holds FILES.RA's snapshot of
// 25,200 bytes on it.
constexpr std::uintptr_t kStackBytes = 0x9000;
constexpr std::uintptr_t kStackTop = 0xFFF0;

// A first-fit heap of blocks, each headed by its size; a free block is on the free list.
struct Block {
  std::size_t size;  // of the whole block, the header included
  Block* next;       // while free
};
constexpr std::size_t kHeader = sizeof(std::size_t);
Block* gFree = nullptr;
char* gTop = nullptr;  // where untouched heap begins
std::new_handler gNewHandler = nullptr;

void* allocate(std::size_t bytes) {
  const std::size_t size = (bytes + kHeader + sizeof(Block) - 1) / sizeof(Block) * sizeof(Block);
  for (Block** link = &gFree; *link != nullptr; link = &(*link)->next) {
    Block* block = *link;
    if (block->size < size) continue;
    if (block->size - size >= 2 * sizeof(Block)) {  // split off the rest
      Block* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(block) + size);
      rest->size = block->size - size;
      rest->next = block->next;
      block->size = size;
      *link = rest;
    } else {
      *link = block->next;
    }
    return reinterpret_cast<char*>(block) + kHeader;
  }
  if (gTop == nullptr) gTop = __heap_start;
  if (static_cast<std::uintptr_t>(kStackTop - kStackBytes) - reinterpret_cast<std::uintptr_t>(gTop) < size) {
    return nullptr;
  }
  Block* block = reinterpret_cast<Block*>(gTop);
  block->size = size;
  gTop += size;
  return reinterpret_cast<char*>(block) + kHeader;
}

void release(void* pointer) {
  if (pointer == nullptr) return;
  Block* block = reinterpret_cast<Block*>(static_cast<char*>(pointer) - kHeader);
  block->next = gFree;
  gFree = block;
}

void* allocateOrHandle(std::size_t bytes) {
  for (;;) {
    if (void* pointer = allocate(bytes)) return pointer;
    if (gNewHandler == nullptr) std::abort();
    gNewHandler();
  }
}

[[noreturn]] void exitWith(int status) {
  asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)));
  __builtin_unreachable();
}

}  // namespace

// The arguments from the command tail at PSP:80h, split at blanks; argv[0] is the program's name.
extern "C" int __dos_run() {
  for (auto constructor = __init_array_start; constructor != __init_array_end; ++constructor) (*constructor)();
  static char tail[128];
  static char* argv[64];
  int argc = 0;
  argv[argc++] = const_cast<char*>("KESTREL");
  const std::uint16_t length = kestrel::dos::peekByte(__dos_psp, 0x80);
  std::size_t used = 0;
  bool inWord = false;
  for (std::uint16_t at = 0; at < length && at < 126; ++at) {
    const char c = static_cast<char>(kestrel::dos::peekByte(__dos_psp, static_cast<std::uint16_t>(0x81 + at)));
    if (c == '\r') break;
    if (c == ' ' || c == '\t') {
      if (inWord) tail[used++] = '\0';
      inWord = false;
      continue;
    }
    if (!inWord && argc < 63) argv[argc++] = tail + used;
    inWord = true;
    tail[used++] = c;
  }
  tail[used] = '\0';
  argv[argc] = nullptr;
  return main(argc, argv);
}

void* operator new(std::size_t bytes) { return allocateOrHandle(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrHandle(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

namespace std {
new_handler set_new_handler(new_handler handler) noexcept {
  const new_handler previous = gNewHandler;
  gNewHandler = handler;
  return previous;
}
new_handler get_new_handler() noexcept { return gNewHandler; }

// The C++ library's headers report misuse through these; the program never misuses them, so each
// ends the program as abort does.
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_bad_optional_access() { std::abort(); }

namespace chrono {
inline namespace _V2 {
// The BIOS ticks: 18.2 a second, enough for frames of 40 ms and a pause of a quarter second.
steady_clock::time_point steady_clock::now() noexcept {
  const std::uint32_t ticks = kestrel::dos::biosTicks();
  return time_point(duration(static_cast<rep>(ticks) * 54925493));
}
}  // namespace _V2
}  // namespace chrono
}  // namespace std

extern "C" {
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }  // nothing is left to undo at the exit
void __cxa_pure_virtual() { std::abort(); }
void abort() noexcept { exitWith(3); }
void _Exit(int status) noexcept { exitWith(status); }
void exit(int status) noexcept { exitWith(status); }

void* memcpy(void* to, const void* from, std::size_t bytes) noexcept {
  auto* out = static_cast<char*>(to);
  const auto* in = static_cast<const char*>(from);
  while (bytes-- > 0) *out++ = *in++;
  return to;
}
void* memmove(void* to, const void* from, std::size_t bytes) noexcept {
  auto* out = static_cast<char*>(to);
  const auto* in = static_cast<const char*>(from);
  if (out < in) {
    while (bytes-- > 0) *out++ = *in++;
  } else {
    out += bytes;
    in += bytes;
    while (bytes-- > 0) *--out = *--in;
  }
  return to;
}
void* memset(void* to, int value, std::size_t bytes) noexcept {
  auto* out = static_cast<char*>(to);
  while (bytes-- > 0) *out++ = static_cast<char>(value);
  return to;
}
int memcmp(const void* a, const void* b, std::size_t bytes) noexcept {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; bytes > 0; --bytes, ++x, ++y) {
    if (*x != *y) return *x - *y;
  }
  return 0;
}
void* memchr(const void* in, int value, std::size_t bytes) noexcept {
  const auto* at = static_cast<const unsigned char*>(in);
  for (; bytes > 0; --bytes, ++at) {
    if (*at == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}
std::size_t strlen(const char* text) noexcept {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}
int toupper(int c) noexcept { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int tolower(int c) noexcept { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}
