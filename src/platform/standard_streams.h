// The program's standard input and output, as the console and the failure report use them.
#pragma once

#include <span>
#include <string_view>

#include "ports/byte_sink.h"
#include "ports/system_calls.h"

namespace kestrel {

// Standard output or error as plain bytes. A write the system refuses (a full disk, a closed pipe) is
// dropped with what follows it, and remembered: the conversion goes on and its files are finished
// either way, and the program then says once that the text was lost.
class StandardStream final : public ByteSink {
 public:
  constexpr explicit StandardStream(FileHandle handle) : handle_(handle) {}
  void put(std::string_view bytes) override {
    if (!refused_ && writeAll(handle_, std::as_bytes(std::span(bytes))).failed()) refused_ = true;
  }
  // Whether some text could not be written.
  bool refused() const { return refused_; }

 private:
  FileHandle handle_;
  bool refused_ = false;
};

StandardStream& standardOutput();
// For what is not the run's own text.
StandardStream& standardError();

// Before a line of the program's own on standard error: where that is the screen the run painted (on
// DOS, whose standard error is the console) and its cursor stands within a row, a line end first, so
// that the line stands on a row of its own. Elsewhere nothing.
void startErrorLine();

// Opens the null device on any of standard input, output and error that is closed, before anything
// else opens a file, so that no file of the run takes the place of one of them.
void ensureStandardDescriptors();

}  // namespace kestrel
