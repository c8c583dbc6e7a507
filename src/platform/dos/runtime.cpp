// The runtime of the DOS program, in place of a C library: it runs the constructors, reads the
// arguments from the command tail, runs main and gives its status back; it keeps a heap between the
// data and the stack; and it has the few memory and string functions, allocation functions and
// C++ library hooks that the program and the C++ library's headers call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/dos/bytes.h"
#include "platform/dos/command_tail.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/heap.h"

extern "C" {
std::uint16_t __dos_psp;
extern char __heap_start[];
extern char __heap_end[];  // where the stack's reserve begins (the linker script)
extern char __stack_top[];
void __dos_give_back();
// Before the program starts, and as it ends with what the heap reached: nothing in a program, which
// links dos/no_measure.cpp; what memory the run needed, in the measuring one (tests/dos/memory_report).
void __dos_measure_start(char* heapEnd, char* stackTop);
void __dos_measure_end(const char* heapStart, const char* heapPeak, const char* heapEnd, const char* stackTop);
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
void* __dso_handle = nullptr;
}
int main(int argc, char** argv);

namespace {

kestrel::dos::Heap gHeap;
std::new_handler gNewHandler = nullptr;

void* allocateOrHandle(std::size_t bytes) {
  for (;;) {
    if (void* pointer = gHeap.allocate(bytes)) return pointer;
    if (gNewHandler == nullptr) std::abort();
    gNewHandler();
  }
}

[[noreturn]] void exitWith(int status) { kestrel::dos::terminate(static_cast<std::uint8_t>(status)); }

}  // namespace

// The heap between the data and the stack's reserve; the constructors; the arguments from the command
// tail at PSP:80h (argv[0] is the program's name); then the program.
extern "C" int __dos_run() {
  gHeap.reset(__heap_start, __heap_end);
  __dos_measure_start(__heap_end, __stack_top);
  for (auto constructor = __init_array_start; constructor != __init_array_end; ++constructor) (*constructor)();
  static char tailBytes[127];
  static char text[128];
  static char* argv[64];
  const std::uint16_t length = kestrel::dos::peekByte(__dos_psp, 0x80);
  std::uint16_t at = 0;
  for (; at < length && at < sizeof tailBytes; ++at) {
    tailBytes[at] = static_cast<char>(kestrel::dos::peekByte(__dos_psp, static_cast<std::uint16_t>(0x81 + at)));
  }
  const int argc =
      kestrel::dos::splitCommandTail(std::string_view(tailBytes, at), text, argv, const_cast<char*>("KESTREL"));
  const int status = main(argc, argv);
  __dos_measure_end(__heap_start, gHeap.peak(), gHeap.end(), __stack_top);
  return status;
}

void* operator new(std::size_t bytes) { return allocateOrHandle(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrHandle(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return gHeap.allocate(bytes); }
void operator delete(void* pointer) noexcept { gHeap.release(pointer); }
void operator delete[](void* pointer) noexcept { gHeap.release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { gHeap.release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { gHeap.release(pointer); }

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

}  // namespace std

extern "C" {
// The hooks the start-up and the runtime call: what gives the screen back on every way out, and what a
// Ctrl-C runs (crt0.S). KESTREL's platform files give them; a program that has nothing to give back
// (the DOS test and bench programs) gets these, which do nothing.
[[gnu::weak]] void __dos_give_back() {}
[[gnu::weak]] void __dos_break() {}
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }  // nothing is left to undo at the exit
void __cxa_pure_virtual() { std::abort(); }
// Every way out gives the terminal back, this one too.
void abort() noexcept {
  __dos_give_back();
  exitWith(3);
}
void _Exit(int status) noexcept { exitWith(status); }
void exit(int status) noexcept { exitWith(status); }

void* memcpy(void* to, const void* from, std::size_t bytes) noexcept {
  return kestrel::dos::copyBytes(to, from, bytes);
}
void* memmove(void* to, const void* from, std::size_t bytes) noexcept {
  return kestrel::dos::moveBytes(to, from, bytes);
}
void* memset(void* to, int value, std::size_t bytes) noexcept { return kestrel::dos::fillBytes(to, value, bytes); }
int memcmp(const void* a, const void* b, std::size_t bytes) noexcept { return kestrel::dos::compareBytes(a, b, bytes); }
void* memchr(const void* in, int value, std::size_t bytes) noexcept {
  return const_cast<void*>(kestrel::dos::findByte(in, value, bytes));
}
std::size_t strlen(const char* text) noexcept {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}
int toupper(int c) noexcept { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int tolower(int c) noexcept { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}
