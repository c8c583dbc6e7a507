#include "platform/posix/way.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

#include <unistd.h>

#include "platform/posix/uninterrupted.h"

namespace kestrel::posix {
namespace {

// The links followed along one way before it counts as a loop, as the system counts them.
constexpr int kMostLinks = 40;

// Who can change what a directory holds.
enum class Entries {
  fixed,       // only root or the run's user
  ownersOnly,  // root's or the run's user's, writable by others but sticky: an entry only by its owner
  anyone,      // another user's, or writable by a group or by others
};

Entries entriesOf(const struct stat& directory) {
  if (isTrustedDirectory(directory)) return Entries::fixed;
  if (trustedOwner(directory.st_uid) && (directory.st_mode & S_ISVTX) != 0) return Entries::ownersOnly;
  return Entries::anyone;
}

std::string joined(const std::string& directory, std::string_view part) {
  if (directory == ".") return std::string(part);
  std::string name = directory;
  if (name.back() != '/') name += '/';
  name.append(part);
  return name;
}

// Puts the parts of `path` before those still to walk; "" and "." stand for nothing.
void pushParts(std::deque<std::string>& parts, std::string_view path) {
  std::deque<std::string> mine;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") mine.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  parts.insert(parts.begin(), mine.begin(), mine.end());
}

bool refuse(int error) {
  errno = error;
  return false;
}

}  // namespace

uid_t runUser() {
  static const uid_t user = ::geteuid();  // no program of this one's changes its identity
  return user;
}

bool trustedOwner(uid_t owner) { return owner == 0 || owner == runUser(); }

bool isTrustedDirectory(const struct stat& directory) {
  return trustedOwner(directory.st_uid) && (directory.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

Way::~Way() {
  if (descriptor_ != AT_FDCWD) ::close(descriptor_);
}

Way::Way(Way&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, AT_FDCWD)),
      path_(std::move(other.path_)),
      judged_(other.judged_),
      trusted_(other.trusted_),
      owner_(other.owner_),
      group_(other.group_) {}

Way& Way::operator=(Way&& other) noexcept {
  if (this != &other) {
    if (descriptor_ != AT_FDCWD) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, AT_FDCWD);
    path_ = std::move(other.path_);
    judged_ = other.judged_;
    trusted_ = other.trusted_;
    owner_ = other.owner_;
    group_ = other.group_;
  }
  return *this;
}

void Way::assume(std::string_view directory) {
  path_ = directory.empty() ? "." : std::string(directory);
  judged_ = false;
  trusted_ = -1;
}

void Way::trustAgain(std::string_view directory) {
  path_ = directory.empty() ? "." : std::string(directory);
  judged_ = true;
  trusted_ = 1;
}

bool Way::trusted() {
  if (trusted_ < 0) {
    struct stat status {};
    trusted_ = ::fstatat(descriptor_, path_.c_str(), &status, 0) == 0 && isTrustedDirectory(status) ? 1 : 0;
  }
  return trusted_ == 1;
}

bool Way::walk(std::string_view directory) {
  judged_ = true;
  trusted_ = 0;
  std::deque<std::string> parts;
  pushParts(parts, directory);
  // (One character assigned, not a literal: GCC 12 warns falsely of an overlap in the literal's copy.)
  path_.assign(1, !directory.empty() && directory.front() == '/' ? '/' : '.');
  struct stat here {};  // the directory path_ names
  if (::lstat(path_.c_str(), &here) != 0) return false;
  int links = 0;
  // By name, for as long as nobody else can change the directory's entries.
  while (!parts.empty() && entriesOf(here) != Entries::anyone) {
    const std::string next = joined(path_, parts.front());
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) return false;
    // In a sticky directory, an entry of another user's is theirs to swap.
    if (entriesOf(here) == Entries::ownersOnly && !trustedOwner(status.st_uid)) break;
    parts.pop_front();
    if (S_ISLNK(status.st_mode)) {
      if (!trustedOwner(status.st_uid)) return refuse(EACCES);
      if (++links > kMostLinks) return refuse(ELOOP);
      char target[PATH_MAX];
      const ssize_t length = ::readlink(next.c_str(), target, sizeof target);
      if (length < 0) return false;
      if (static_cast<std::size_t>(length) == sizeof target) return refuse(ENAMETOOLONG);
      const std::string_view text(target, static_cast<std::size_t>(length));
      if (text.empty()) return refuse(ENOENT);
      pushParts(parts, text);
      if (text.front() == '/') {
        path_.assign(1, '/');
        if (::lstat(path_.c_str(), &here) != 0) return false;
      }
      continue;
    }
    if (!S_ISDIR(status.st_mode)) return refuse(ENOTDIR);
    path_ = next;
    here = status;
  }
  owner_ = here.st_uid;
  group_ = here.st_gid;
  if (parts.empty()) {
    trusted_ = entriesOf(here) == Entries::fixed ? 1 : 0;
    return true;
  }
  // From the first directory whose entries someone else can change, by descriptor. Its own name is
  // safe to open: only root or the run's user could have changed the way to it.
  if (path_ != ".") {
    descriptor_ = uninterrupted([&] { return ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (descriptor_ < 0) {
      descriptor_ = AT_FDCWD;
      return false;
    }
  }
  for (const std::string& part : parts) {
    const int next =
        uninterrupted([&] { return ::openat(descriptor_, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
    if (next < 0) return false;
    struct stat status {};
    int error = 0;
    if (::fstat(next, &status) != 0) {
      error = errno;
    } else if (S_ISLNK(status.st_mode)) {
      error = EACCES;  // whoever made it, someone else may have moved it here
    } else if (!S_ISDIR(status.st_mode)) {
      error = ENOTDIR;
    } else if (owner_ != 0 && status.st_uid != owner_) {
      error = EACCES;  // from a user's directory, only into that user's own
    }
    if (descriptor_ != AT_FDCWD) ::close(descriptor_);
    descriptor_ = next;
    if (error != 0) return refuse(error);
    owner_ = status.st_uid;
    group_ = status.st_gid;
  }
  return true;
}

std::string Way::name(std::string_view part) const {
  if (descriptor_ != AT_FDCWD) return std::string(part);
  return joined(path_, part);
}

int Way::open(std::string_view part, int flags) const {
  const std::string here = name(part);
  const auto openHere = [&](int how) {
    return uninterrupted([&] { return ::openat(descriptor_, here.c_str(), how | O_NOFOLLOW, 0666); });
  };
  if (!judged_ || trusted_ == 1 || trustedOwner(owner_) || (flags & O_CREAT) == 0) return openHere(flags);
  // Made anew, or else there already: a name that comes and goes under the run is tried again a few
  // times, then given up as a file that cannot be had.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int made = openHere(flags | O_EXCL);
    if (made >= 0) {
      if (::fchown(made, owner_, group_) == 0) return made;
      const int error = errno;
      ::close(made);
      errno = error;
      return -1;
    }
    if (errno != EEXIST) return -1;
    const int opened = openHere(flags & ~O_CREAT);
    if (opened >= 0 || errno != ENOENT) return opened;
  }
  errno = EACCES;
  return -1;
}

bool Way::mayUse(std::string_view base, const struct stat& opened, int access) {
  if (!judged_) return !S_ISREG(opened.st_mode) || opened.st_nlink <= 1 || trusted();
  if (trusted_ == 1) return true;
  if (!S_ISREG(opened.st_mode)) return false;
  if (!trustedOwner(owner_)) {
    if (opened.st_uid == owner_) return true;
    const mode_t needed = access == O_RDONLY ? S_IROTH : access == O_WRONLY ? S_IWOTH : S_IROTH | S_IWOTH;
    return (opened.st_mode & needed) == needed;
  }
  if (opened.st_nlink != 1) return false;
  struct stat named {};
  return ::fstatat(descriptor_, name(base).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino && named.st_nlink == 1;
}

}  // namespace kestrel::posix
