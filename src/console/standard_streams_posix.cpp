#include "console/standard_streams.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace kestrel {
namespace {

class StandardOutput final : public ByteSink {
 public:
  StandardOutput() {
    // A reader that goes away (kestrel | head) must not end the run before the control file is done.
    std::signal(SIGPIPE, SIG_IGN);
  }

  void put(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
};

}  // namespace

ByteSink& standardOutput() {
  static StandardOutput output;
  return output;
}

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace kestrel
