// The one way the POSIX platform makes a call again when a signal interrupted it.
#pragma once

#include <cerrno>

namespace kestrel::posix {

// Makes `call` again for as long as a signal interrupts it (it answers -1 with EINTR): the window
// resized, the program stopped and continued.
template <typename Call>
auto uninterrupted(Call call) {
  auto answer = call();
  while (answer < 0 && errno == EINTR) answer = call();
  return answer;
}

// The same, with `between` run before each new try: what woke the call (the window resized, the
// program continued) is painted, say, before it waits again.
template <typename Call, typename Between>
auto uninterrupted(Call call, Between between) {
  auto answer = call();
  while (answer < 0 && errno == EINTR) {
    between();
    answer = call();
  }
  return answer;
}

}  // namespace kestrel::posix
