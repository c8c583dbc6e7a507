#include "platform/standard_streams.h"

#include <windows.h>

namespace kestrel {

// Written with WriteFile, so the bytes go out exactly: no text mode turns a line feed into CR LF.
StandardStream& standardOutput() {
  static StandardStream output(reinterpret_cast<FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE)));
  return output;
}

StandardStream& standardError() {
  static StandardStream error(reinterpret_cast<FileHandle>(::GetStdHandle(STD_ERROR_HANDLE)));
  return error;
}

// A Windows program's standard handles never stand for a file it opens itself.
void ensureStandardDescriptors() {}

// Standard error is a stream of its own here, never the picture's screen.
void startErrorLine() {}

}  // namespace kestrel
