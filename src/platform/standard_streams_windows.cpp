#include "platform/standard_streams.h"

#include <span>

#include <windows.h>

#include "platform/system_calls.h"

namespace kestrel {
namespace {

// Written with WriteFile, so the bytes go out exactly: no text mode turns a line feed into CR LF.
class StandardStream final : public ByteSink {
 public:
  explicit StandardStream(DWORD which) : which_(which) {}
  void put(std::string_view bytes) override {
    writeAll(reinterpret_cast<FileHandle>(::GetStdHandle(which_)), std::as_bytes(std::span(bytes)));
  }

 private:
  DWORD which_;
};

}  // namespace

ByteSink& standardOutput() {
  static StandardStream output(STD_OUTPUT_HANDLE);
  return output;
}

ByteSink& standardError() {
  static StandardStream error(STD_ERROR_HANDLE);
  return error;
}

// A Windows program's standard handles never stand for a file it opens itself.
void ensureStandardDescriptors() {}

bool writeStandardOutput(std::string_view text) {
  return writeAll(reinterpret_cast<FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE)), std::as_bytes(std::span(text))) ==
         ErrorClass::none;
}

}  // namespace kestrel
