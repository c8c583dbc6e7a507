#include "platform/standard_streams.h"

#include <array>
#include <span>

#include <windows.h>

#include "platform/system_calls.h"

namespace kestrel {
namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, &mode);
}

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

// A whole run's text.
std::array<char, 48 * 1024> gText;

}  // namespace

std::span<char> textBuffer() { return gText; }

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

std::string_view textLineEnd() { return "\r\n"; }
std::string_view settingExample() { return "SET RA=C:\\RA\\"; }

bool writeStandardOutput(std::string_view text) {
  return writeAll(reinterpret_cast<FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE)), std::as_bytes(std::span(text))) ==
         ErrorClass::none;
}

bool standardInputIsTerminal() { return isConsole(STD_INPUT_HANDLE); }
bool standardOutputIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }

}  // namespace kestrel
