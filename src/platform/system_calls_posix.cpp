#include "ports/system_calls.h"

#include "platform/case_variant.h"
#include "platform/posix/uninterrupted.h"
#include "platform/posix/way.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrel {
namespace {

using posix::trustedOwner;
using posix::uninterrupted;
using posix::Way;

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::readWrite: return O_RDWR;
    case OpenMode::writeOnly: return O_WRONLY;
    case OpenMode::readOnly: return O_RDONLY;
    case OpenMode::create:
    case OpenMode::writeHeld: return O_WRONLY | O_CREAT;
  }
  return O_RDONLY;
}

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

// The class of the failure errno tells, for a call that answered -1.
ErrorClass lastError() { return errorClassOf(errno); }

Result<void> fromReturn(int value) {
  if (value < 0) return lastError();
  return {};
}

// The links followed in a row from one name before the name counts as a loop.
constexpr int kMostLinks = 8;

int openRetrying(int directory, const char* name, int flags) {
  return uninterrupted([&] { return ::openat(directory, name, flags, 0666); });
}

void closeKeepingErrno(int descriptor) {
  const int error = errno;
  ::close(descriptor);
  errno = error;
}

// `name` as the directory it stands in ("." for none) and its last part ("." for none).
std::pair<std::string, std::string> splitName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {".", name.empty() ? "." : std::string(name)};
  const std::string_view last = name.substr(slash + 1);
  return {slash == 0 ? "/" : std::string(name.substr(0, slash)), last.empty() ? "." : std::string(last)};
}

// The way to a directory as the run may use it: walked part by part by a run as root, which must not
// be steered by whoever else can change a directory on it; as the system resolves it otherwise, since
// the system's own checks then judge every open by the rights of the user who runs it.
// A way found trusted is walked once: the scratch file's second open, FILES.RA beside FLSEARCH.CTL,
// take it again at no cost.
bool wayTo(std::string_view directory, Way& way, std::string& lastTrusted) {
  if (posix::runUser() != 0) {
    way.assume(directory);
    return true;
  }
  if (!lastTrusted.empty() && directory == lastTrusted) {
    way.trustAgain(directory);
    return true;
  }
  if (!way.walk(directory)) return false;
  if (way.trusted() && way.directory() == AT_FDCWD) lastTrusted = directory;
  return true;
}

// What may stand in for a file: a regular file or a device. A FIFO would make the run wait for a
// peer, and a socket or a directory cannot be read or written as one.
bool isFileLike(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

// Opens `name` and gives its status. The last part is opened in the directory the way leads to, and a
// symbolic link there is followed only when root or the user the run is for owns it and nobody else
// can change that directory: the link itself is opened (O_PATH), so that the owner checked and the
// target read are those of one link, and its target's way is judged as the name's was. Nothing is
// created through a link, and a link whose target is missing is refused as an untrusted one is. The
// file opened must then be one the way may use (Way::mayUse). A name with no link in its last part
// costs no call more than its open and fstat, and, for a run as root, the way's walk.
int openName(const std::string& name, int flags, struct stat& status, std::string& lastTrusted) {
  auto [directory, base] = splitName(name);
  Way way;
  if (!wayTo(directory, way, lastTrusted)) return -1;
  bool throughLink = false;
  int opened = -1;
  for (int step = 0; step <= kMostLinks; ++step) {
    opened = way.open(base, flags);
    if (opened >= 0 || errno != ELOOP) break;
    const std::string here = way.name(base);
    const int link = openRetrying(way.directory(), here.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (link < 0) break;
    struct stat linkStatus {};
    if (::fstat(link, &linkStatus) != 0) {
      closeKeepingErrno(link);
      break;
    }
    if (!S_ISLNK(linkStatus.st_mode)) {  // the link gave way to a file, which is opened as one
      ::close(link);
      errno = ELOOP;
      continue;
    }
    if (!trustedOwner(linkStatus.st_uid) || !way.trusted()) {
      ::close(link);
      errno = EACCES;
      break;
    }
    throughLink = true;
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", target, sizeof target);
    closeKeepingErrno(link);
    if (length < 0) break;
    if (static_cast<std::size_t>(length) == sizeof target) {
      errno = ENAMETOOLONG;
      break;
    }
    auto [targetDirectory, targetBase] = splitName(std::string_view(target, static_cast<std::size_t>(length)));
    // A relative target is named from the link's own directory, which is trusted and so goes by name.
    Way next;
    if (!wayTo(targetDirectory.front() == '/' ? targetDirectory : way.name(targetDirectory), next, lastTrusted)) {
      break;
    }
    way = std::move(next);
    base = std::move(targetBase);
    flags &= ~O_CREAT;
    errno = ELOOP;
  }
  if (opened < 0) {
    if (throughLink && (errno == ENOENT || errno == ENOTDIR)) errno = EACCES;
    return -1;
  }
  if (::fstat(opened, &status) != 0 || !isFileLike(status.st_mode) || !way.mayUse(base, status, flags & O_ACCMODE)) {
    ::close(opened);
    errno = EACCES;
    return -1;
  }
  return opened;
}

// Holds a file against every other writer until it is closed: a record lock on the whole file, which
// NFS and Samba honour too. False when another process holds it; a file system that has no locks
// (ENOLCK, EINVAL) cannot hold it, and the run goes on. Asked of a regular file only: a device
// (/dev/null) is every program's, and a lock on it would only make two boards' runs refuse each other.
bool holdAgainstWriters(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(descriptor, F_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
}

// The class of a create's ENOENT. Where the directory is there, the file could not be made in it (a
// file system such as /proc makes none); where the directory has been deleted under the run (the
// current one, say), it cannot be read; where it is missing, the name's path is.
ErrorClass classOfMissing(const std::string& name) {
  struct stat directory {};
  if (::stat(splitName(name).first.c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode)) {
    return ErrorClass::missingFile;
  }
  return directory.st_nlink == 0 ? ErrorClass::noDevice : ErrorClass::accessRefused;
}

class PosixCalls final : public SystemCalls {
 public:
  Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) override {
    std::string name(prefix);
    name.append(fixedName);
    if (holdsWildcardOrControl(name)) return ErrorClass::badName;
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 || errno != ENOENT) return name;
    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string_view base = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.size() < fixedName.size()) return name;  // the fixed name holds a separator itself
    // The part of the entry that comes from the prefix is matched exactly.
    const std::string_view exact = base.substr(0, base.size() - fixedName.size());
    DIR* entries = ::opendir(directory.c_str());
    // A directory that cannot be listed cannot tell that no variant is there: the open fails with
    // the listing's error, rather than creating a file that would hide the real one.
    if (entries == nullptr) {
      if (errno == ENOENT) return name;  // no directory: the open says so
      return lastError();
    }
    CaseVariantPicker variants(exact, fixedName);
    int listingError = 0;
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(entries);
      if (entry == nullptr) {
        listingError = errno;
        break;
      }
      if (!variants.matches(entry->d_name)) continue;
      struct stat candidateStatus {};
      variants.offer(entry->d_name, ::fstatat(::dirfd(entries), entry->d_name, &candidateStatus, 0) == 0 &&
                                        isFileLike(candidateStatus.st_mode));
    }
    ::closedir(entries);
    if (listingError != 0) return errorClassOf(listingError);
    if (!variants.picked()) return name;
    return name.substr(0, slash == std::string::npos ? 0 : slash + 1) + *variants.picked();
  }

  Result<FileHandle> open(const std::string& name, OpenMode mode) override {
    if (holdsWildcardOrControl(name)) return ErrorClass::badName;
    const int flags = openFlags(mode);
    struct stat status {};
    const int descriptor = openName(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, status, trustedWay_);
    if (descriptor < 0) {
      const int error = errno;
      // A FIFO that nobody reads refuses a non-blocking open for writing.
      if (error == ENXIO && ::stat(name.c_str(), &status) == 0 && !isFileLike(status.st_mode)) {
        return ErrorClass::accessRefused;
      }
      // Asked only where a create failed: an open that finds no file (the scratch file's first open)
      // costs no call more, and the create that follows it tells.
      if (error == ENOENT && (flags & O_CREAT) != 0) return classOfMissing(name);
      return errorClassOf(error);
    }
    if (mode == OpenMode::writeHeld && S_ISREG(status.st_mode) && !holdAgainstWriters(descriptor)) {
      ::close(descriptor);
      return ErrorClass::sharingConflict;
    }
    // Opened without waiting; used with waiting, as a device expects (a regular file never waits).
    if (!S_ISREG(status.st_mode)) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return FileHandle{descriptor};
  }

  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t got = uninterrupted([&] {
        return ::pread(descriptorOf(file), buffer.data() + filled, buffer.size() - filled,
                       static_cast<off_t>(offset + filled));
      });
      if (got < 0) return lastError();
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  }

  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override {
    const ssize_t put = uninterrupted([&] { return ::write(descriptorOf(file), bytes.data(), bytes.size()); });
    if (put < 0) return lastError();
    return static_cast<std::size_t>(put);
  }

  Result<void> truncate(FileHandle file, std::size_t) override {
    // A device, which has no length, refuses the cut (EINVAL) and is left as it is; the open already
    // made sure that the file is a regular file or a device.
    if (uninterrupted([&] { return ::ftruncate(descriptorOf(file), 0); }) == 0 || errno == EINVAL) return {};
    return lastError();
  }

  Result<std::uint64_t> size(FileHandle file) override {
    struct stat status {};
    if (::fstat(descriptorOf(file), &status) != 0) return lastError();
    return static_cast<std::uint64_t>(status.st_size);
  }

  Result<void> close(FileHandle file) override {
    // After close() the descriptor is gone whatever it answers, so it is never retried; on Linux an
    // interrupted close has closed it all the same, and is no failure.
    if (::close(descriptorOf(file)) == 0 || errno == EINTR) return {};
    return lastError();
  }

  Result<void> remove(const std::string& name) override {
    return fromReturn(uninterrupted([&] { return ::unlink(name.c_str()); }));
  }

  Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                          FunctionRef<void()> onWake) override {
    const std::vector<std::string> words(arguments.begin(), arguments.end());  // NUL-terminated each
    std::vector<char*> argv;
    argv.reserve(words.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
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
    if (error == EAGAIN) return ErrorClass::outOfMemory;
    if (error != 0) return errorClassOf(error);
    int status = 0;
    (void)uninterrupted([&] { return ::waitpid(child, &status, 0); }, [&] { onWake(); });
    return {};
  }

  std::string environmentValue(std::string_view name) override {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      if (const auto value = entryValue(*entry, name)) return std::string(*value);
    }
    return {};
  }

 private:
  std::string trustedWay_;  // the last way a run as root walked and found trusted
};

}  // namespace

SystemCalls& platformCalls() {
  static PosixCalls calls;
  return calls;
}

Result<void> writeAll(FileHandle file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = uninterrupted([&] { return ::write(descriptorOf(file), bytes.data(), bytes.size()); });
    if (put < 0) return errorClassOf(errno);
    if (put == 0) return ErrorClass::shortWrite;
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return {};
}

// These systems have no interpreter that understands "/C DEL name"; the built-in one does the job.
std::string fallbackInterpreter() { return {}; }

}  // namespace kestrel
