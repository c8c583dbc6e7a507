#include "platform/standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kestrel {

StandardStream& standardOutput() {
  static constinit StandardStream output(STDOUT_FILENO);
  return output;
}

StandardStream& standardError() {
  static constinit StandardStream error(STDERR_FILENO);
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

// Standard error is a stream of its own here, never the picture's screen.
void startErrorLine() {}

}  // namespace kestrel
