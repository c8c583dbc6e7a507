#include "platform/standard_streams.h"

#include <cerrno>
#include <span>

#include <fcntl.h>

#include <unistd.h>

#include "platform/system_calls.h"

namespace kestrel {
namespace {

class StandardStream final : public ByteSink {
 public:
  explicit StandardStream(int descriptor) : descriptor_(descriptor) {}
  void put(std::string_view bytes) override { writeAll(descriptor_, std::as_bytes(std::span(bytes))); }

 private:
  int descriptor_;
};

}  // namespace

ByteSink& standardOutput() {
  static StandardStream output(STDOUT_FILENO);
  return output;
}

ByteSink& standardError() {
  static StandardStream error(STDERR_FILENO);
  return error;
}

void ensureStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != descriptor) ::close(opened);
  }
}

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace kestrel
