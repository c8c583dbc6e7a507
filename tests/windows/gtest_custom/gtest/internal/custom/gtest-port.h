// GoogleTest for the Windows unit suite, which runs under Wine: single-threaded, as the suite is.
//
// A thread-safe GoogleTest on Windows keeps its per-thread values (the traces of SCOPED_TRACE among
// them) with a watcher thread that it starts for the first one and that waits for the test's own
// thread to end. That thread is still there when the program ends, and ending a process with a second
// thread alive makes 32-bit Wine end now and then with a segmentation fault of its own (about one run
// in sixty on two busy cores), after the test has passed and printed its result. GoogleTest's plain
// single-threaded mutex and per-thread value start no thread, and need no std::mutex either, which
// Debian's MinGW-w64 compilers (Windows' own threads) do not have. GoogleTest includes this header,
// its hook for such things, before its own definitions.
#pragma once

#define GTEST_IS_THREADSAFE 0

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace testing::internal {

// The owner of a Windows handle, which GoogleTest's death tests use and declares only for its
// thread-safe build.
class AutoHandle {
 public:
  using Handle = void*;
  AutoHandle() = default;
  explicit AutoHandle(Handle handle) : handle_(handle) {}
  ~AutoHandle() { Reset(); }
  AutoHandle(const AutoHandle&) = delete;
  AutoHandle& operator=(const AutoHandle&) = delete;

  Handle Get() const { return handle_; }
  void Reset() { Reset(INVALID_HANDLE_VALUE); }
  void Reset(Handle handle) {
    if (handle_ != handle) {
      if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
      handle_ = handle;
    }
  }

 private:
  Handle handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace testing::internal
