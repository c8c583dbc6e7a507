#include "platform/system_calls.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrel {
namespace {

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::readWrite: return O_RDWR;
    case OpenMode::writeOnly: return O_WRONLY;
    case OpenMode::readOnly: return O_RDONLY;
    case OpenMode::create: return O_WRONLY | O_CREAT;
    case OpenMode::replace: return O_WRONLY | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

CallResult fromReturn(std::int64_t value) {
  if (value < 0) return {0, errorClassOf(errno)};
  return {value, ErrorClass::none};
}

class PosixCalls final : public SystemCalls {
 public:
  CallResult open(const std::string& name, OpenMode mode) override {
    std::int64_t descriptor;
    do {
      descriptor = ::open(name.c_str(), openFlags(mode) | O_CLOEXEC | O_NOCTTY, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return fromReturn(descriptor);
  }

  CallResult readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t got = ::pread(descriptorOf(file), buffer.data() + filled, buffer.size() - filled,
                                  static_cast<off_t>(offset + filled));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return fromReturn(got);
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return {static_cast<std::int64_t>(filled), ErrorClass::none};
  }

  CallResult write(FileHandle file, std::span<const std::byte> bytes) override {
    ssize_t put;
    do {
      put = ::write(descriptorOf(file), bytes.data(), bytes.size());
    } while (put < 0 && errno == EINTR);
    return fromReturn(put);
  }

  CallResult close(FileHandle file) override {
    // After close() the descriptor is gone whatever it answers, so it is never retried.
    return fromReturn(::close(descriptorOf(file)));
  }

  CallResult remove(const std::string& name) override { return fromReturn(::unlink(name.c_str())); }

  CallResult runProgram(const std::string& program, const std::vector<std::string>& arguments) override {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The run ignores SIGPIPE for itself; the interpreter starts with it as usual.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    // For a program to start, EAGAIN means no room for another process, not a lock.
    if (error == EAGAIN) return {0, ErrorClass::outOfMemory};
    if (error != 0) return {0, errorClassOf(error)};
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {};
  }

  std::string environmentValue(std::string_view name) override {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      if (const auto value = entryValue(*entry, name)) return std::string(*value);
    }
    return {};
  }
};

}  // namespace

SystemCalls& platformCalls() {
  static PosixCalls calls;
  return calls;
}

ErrorClass writeAll(FileHandle file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(descriptorOf(file), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errorClassOf(errno);
    if (put == 0) return ErrorClass::shortWrite;
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return ErrorClass::none;
}

// These systems have no interpreter that understands "/C DEL name"; the built-in one does the job.
std::string fallbackInterpreter() { return {}; }

}  // namespace kestrel
