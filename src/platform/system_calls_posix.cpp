#include "platform/system_calls.h"

#include <cerrno>
#include <csignal>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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
  }
  return O_RDONLY;
}

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

CallResult fromReturn(std::int64_t value) {
  if (value < 0) return {0, errorClassOf(errno)};
  return {value, ErrorClass::none};
}

// Whether two names are equal when ASCII letters are taken without their case, as DOS takes them.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What may stand in for a file: a regular file or a device. A FIFO would make the run wait for a
// peer, and a socket or a directory cannot be read or written as one.
bool isFileLike(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

class PosixCalls final : public SystemCalls {
 public:
  FoundName fixedName(std::string_view prefix, std::string_view fixedName) override {
    std::string name(prefix);
    name.append(fixedName);
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 || errno != ENOENT) return {name};
    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string_view base = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.size() < fixedName.size()) return {name};  // the fixed name holds a separator itself
    // The part of the entry that comes from the prefix is matched exactly.
    const std::string_view exact = base.substr(0, base.size() - fixedName.size());
    DIR* entries = ::opendir(directory.c_str());
    // A directory that cannot be listed cannot tell that no variant is there: the open fails with
    // the listing's error, rather than creating a file that would hide the real one.
    if (entries == nullptr) return {name, errno == ENOENT ? ErrorClass::none : errorClassOf(errno)};
    std::optional<std::string> found;
    bool foundIsFile = false;
    int listingError = 0;
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(entries);
      if (entry == nullptr) {
        listingError = errno;
        break;
      }
      const std::string_view candidate(entry->d_name);
      if (candidate.size() != base.size() || !candidate.starts_with(exact) ||
          !sameIgnoringCase(candidate.substr(exact.size()), fixedName)) {
        continue;
      }
      // A FIFO, a socket or a directory would only be refused at the open: a file or a device wins.
      struct stat candidateStatus {};
      const bool isFile = ::fstatat(::dirfd(entries), entry->d_name, &candidateStatus, 0) == 0 &&
                          isFileLike(candidateStatus.st_mode);
      if (!found || (isFile && !foundIsFile) || (isFile == foundIsFile && candidate < *found)) {
        found = std::string(candidate);
        foundIsFile = isFile;
      }
    }
    ::closedir(entries);
    if (listingError != 0) return {name, errorClassOf(listingError)};
    if (!found) return {name};
    return {name.substr(0, slash == std::string::npos ? 0 : slash + 1) + *found};
  }

  CallResult open(const std::string& name, OpenMode mode) override {
    int descriptor;
    do {
      descriptor = ::open(name.c_str(), openFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
      const int error = errno;
      // A FIFO that nobody reads refuses a non-blocking open for writing.
      struct stat status {};
      if (error == ENXIO && ::stat(name.c_str(), &status) == 0 && !isFileLike(status.st_mode)) {
        return {0, ErrorClass::accessRefused};
      }
      return {0, errorClassOf(error)};
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !isFileLike(status.st_mode)) {
      ::close(descriptor);
      return {0, ErrorClass::accessRefused};
    }
    // Opened without waiting; used with waiting, as a device expects (a regular file never waits).
    if (!S_ISREG(status.st_mode)) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return {descriptor, ErrorClass::none};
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

  CallResult truncate(FileHandle file) override {
    struct stat status {};
    if (::fstat(descriptorOf(file), &status) != 0) return fromReturn(-1);
    if (!S_ISREG(status.st_mode)) return {};
    int cut;
    do {
      cut = ::ftruncate(descriptorOf(file), 0);
    } while (cut < 0 && errno == EINTR);
    return fromReturn(cut);
  }

  CallResult size(FileHandle file) override {
    struct stat status {};
    if (::fstat(descriptorOf(file), &status) != 0) return fromReturn(-1);
    return {static_cast<std::int64_t>(status.st_size), ErrorClass::none};
  }

  CallResult close(FileHandle file) override {
    // After close() the descriptor is gone whatever it answers, so it is never retried; on Linux an
    // interrupted close has closed it all the same, and is no failure.
    if (::close(descriptorOf(file)) == 0 || errno == EINTR) return {};
    return {0, errorClassOf(errno)};
  }

  CallResult remove(const std::string& name) override {
    int removed;
    do {
      removed = ::unlink(name.c_str());
    } while (removed < 0 && errno == EINTR);
    return fromReturn(removed);
  }

  CallResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::function<void()>& onWake) override {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The run ignores SIGPIPE and SIGXFSZ for itself; the interpreter starts with them as usual.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    // For a program to start, EAGAIN means no room for another process, not a lock.
    if (error == EAGAIN) return {0, ErrorClass::outOfMemory};
    if (error != 0) return {0, errorClassOf(error)};
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) onWake();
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
