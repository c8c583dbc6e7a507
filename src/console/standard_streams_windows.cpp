#include "console/standard_streams.h"

#include <windows.h>

namespace kestrel {
namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, &mode);
}

// Written with WriteFile, so the bytes go out exactly: no text mode turns a line feed into CR LF.
class StandardOutput final : public ByteSink {
 public:
  void put(std::string_view bytes) override {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
      DWORD put = 0;
      if (!::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put == 0) return;
      bytes.remove_prefix(put);
    }
  }
};

}  // namespace

ByteSink& standardOutput() {
  static StandardOutput output;
  return output;
}

bool standardInputIsTerminal() { return isConsole(STD_INPUT_HANDLE); }
bool standardOutputIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }

}  // namespace kestrel
