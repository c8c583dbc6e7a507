// The way from the run to a directory, as a run of root's walks it over a board that another user can
// change.
//
// Root's nightly run opens names whose way passes through directories that other users own (the
// board's own user's home) or may write (a shared /srv). Whoever can change a directory on the way can
// swap a part of it for a link or for another directory while the run goes on, so that a check of a
// name, followed by an open of the same name, proves nothing. A Way is therefore walked once, part by
// part, and then used:
// - through directories that only root, or the user the run is for, can change, it goes by name:
//   nothing there can change under the run, and a link there is followed when root or that user owns
//   it;
// - from the first directory that anyone else can change, it goes by descriptor (openat with
//   O_NOFOLLOW), so that each part used is the part judged: no link is followed there, whoever owns
//   it, and no directory is entered whose owner differs from the owner of the user's directory that
//   holds it (a directory of root's under a user's may be one that user swapped in).
// The file at the end is opened in the Way's directory, which is so the directory judged (open), and
// is then used only where its user could have used it themselves (mayUse).
#pragma once

#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace kestrel::posix {

// The user the run is for (its effective user), asked of the system once.
uid_t runUser();

// Whether an owner may choose where the run goes: root, or the user it runs as.
bool trustedOwner(uid_t owner);

// Whether only root or the user the run is for can change what a directory holds: it is theirs, and
// neither its group nor others may write it.
bool isTrustedDirectory(const struct stat& directory);

class Way {
 public:
  Way() = default;
  ~Way();
  Way(Way&& other) noexcept;
  Way& operator=(Way&& other) noexcept;
  Way(const Way&) = delete;
  Way& operator=(const Way&) = delete;

  // Walks the way to `directory` ("." for the current one, as relative names start there). False,
  // with errno set, where a part is missing or no directory, where links lead round, or where the way
  // is refused (EACCES): a link where someone else could have made or moved it, or a directory whose
  // owner is not that of the user's directory holding it.
  bool walk(std::string_view directory);
  // Takes the way to `directory` as the system resolves it, unjudged: for a run that is not root, whose
  // every open the system itself judges by that user's own rights. It costs no call; the directory is
  // asked whether it is trusted only where that decides something.
  void assume(std::string_view directory);
  // Takes the way to `directory` as one that a walk found trusted before: only root, or the user the
  // run is for, can change such a way, so it is the same way still, and costs no call.
  void trustAgain(std::string_view directory);

  // The descriptor to open names in: AT_FDCWD where the way goes by name.
  int directory() const { return descriptor_; }
  // What names `part` in directory(): where the way goes by name, the directory's name joined to it.
  std::string name(std::string_view part) const;
  // Whether only root or the user the run is for can change what the directory holds.
  bool trusted();

  // Opens `part` in the directory with `flags` (never following a link there). In a directory of
  // another user's, a file the run makes is made new (O_EXCL) and given to that user and the
  // directory's group, as if they had made it; an existing one is opened as it is.
  int open(std::string_view part, int flags) const;

  // Whether the file just opened as `base` in the directory, whose status is `opened`, may be used
  // for `access` (O_RDONLY, O_WRONLY or O_RDWR). In a directory of another user's, only a regular file
  // that this user could use so themselves: their own, or one whose mode lets others do it. That is
  // judged by the file opened, whatever its names, so a file of root's linked there in any way, or
  // linked and unlinked again around the open, is refused; a device there is that user's choice of
  // device and is refused too. In a directory of root's that a group or others may write, no one
  // user is answerable, and a regular file is used only where it has this one name: read of the file
  // opened and again through the name, since a lookup and its count are not one step. Where the way
  // is only assumed, a file with several names in a directory that is not trusted is refused.
  bool mayUse(std::string_view base, const struct stat& opened, int access);

 private:
  int descriptor_ = AT_FDCWD;
  std::string path_ = ".";  // where the way goes by name: the directory walked to
  bool judged_ = false;     // walked, not assumed
  int trusted_ = -1;        // whether trusted, once known (-1 while not asked)
  uid_t owner_ = 0;         // where walked: the directory's owner and group
  gid_t group_ = 0;
};

}  // namespace kestrel::posix
