#include "platform/standard_streams.h"

#include <cerrno>
#include <span>

#include <fcntl.h>
#include <poll.h>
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
  // One poll asks after all three descriptors at once: a closed one answers POLLNVAL.
  pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  const bool asked = ::poll(standard, 3, 0) >= 0;
  for (const pollfd& entry : standard) {
    const bool closed = asked ? (entry.revents & POLLNVAL) != 0 : ::fcntl(entry.fd, F_GETFD) < 0 && errno == EBADF;
    if (!closed) continue;
    // The lowest free descriptor is the closed one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != entry.fd) ::close(opened);
  }
}

bool writeStandardOutput(std::string_view text) {
  return writeAll(STDOUT_FILENO, std::as_bytes(std::span(text))) == ErrorClass::none;
}

}  // namespace kestrel
