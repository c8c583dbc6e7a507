// The way a run as root walks to a directory over a board that another user can change, and what it
// then lets the run use there. The states a race would leave (a name unlinked or replaced right after
// the open) are made here directly, between the open and the check.
#include "platform/posix/way.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrel::posix {
namespace {

using testing::TempDir;
using testing::writeFile;

constexpr uid_t kBoardUser = 65534;  // the board's own user

void own(const std::string& name, uid_t owner) { ASSERT_EQ(::lchown(name.c_str(), owner, owner), 0) << name; }

class WayAsRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "the way is walked by runs as root";
    ::chmod(roots_.path().c_str(), 0755);
    ::chmod(users_.path().c_str(), 0755);
    own(users_.path(), kBoardUser);
  }
  TempDir roots_;  // a directory only root can change
  TempDir users_;  // the board user's own directory
};

TEST_F(WayAsRoot, RootsOwnDirectoryGoesByNameAndIsTrusted) {
  Way way;
  ASSERT_TRUE(way.walk(roots_.path()));
  EXPECT_EQ(way.directory(), AT_FDCWD);
  EXPECT_EQ(way.name("FILES.RA"), roots_.prefix() + "FILES.RA");
  EXPECT_TRUE(way.trusted());
}

// From the user's directory on, the way is held by descriptor and the directory is not trusted; a
// directory of the user's own inside it is walked on, and so is root's link to it from root's own.
TEST_F(WayAsRoot, UsersDirectoryGoesByDescriptorAndIsNotTrusted) {
  std::filesystem::create_directory(users_.prefix() + "ra");
  own(users_.prefix() + "ra", kBoardUser);
  std::filesystem::create_directory_symlink(users_.prefix() + "ra", roots_.prefix() + "board");
  for (const std::string& directory : {users_.path(), users_.prefix() + "ra", roots_.prefix() + "board"}) {
    SCOPED_TRACE(directory);
    Way way;
    ASSERT_TRUE(way.walk(directory)) << std::strerror(errno);
    EXPECT_NE(way.directory(), AT_FDCWD);
    EXPECT_EQ(way.name("FILES.RA"), "FILES.RA");
    EXPECT_FALSE(way.trusted());
  }
}

struct RefusedWay {
  const char* title;
  const char* made;  // how the way is made, below
};

std::ostream& operator<<(std::ostream& out, const RefusedWay& c) { return out << c.title; }

class RefusedWayAsRoot : public WayAsRoot, public ::testing::WithParamInterface<RefusedWay> {};

// What another user can have swapped into the way is refused with EACCES, before anything in it is
// opened: the user's link to root's directory, root's own link where the user can move it, a
// directory of root's entered from the user's, and any link in a directory root shares with a group.
TEST_P(RefusedWayAsRoot, IsAnAccessError) {
  const std::string made = GetParam().made;
  const TempDir shared;
  ::chmod(shared.path().c_str(), 0775);
  std::string walked = users_.prefix() + "ra";
  if (made == "users link") {
    std::filesystem::create_directory_symlink(roots_.path(), walked);
    own(walked, kBoardUser);
  } else if (made == "roots link") {
    std::filesystem::create_directory_symlink(roots_.path(), walked);
  } else if (made == "roots directory") {
    std::filesystem::create_directory(walked);
  } else {
    walked = shared.prefix() + "ra";
    std::filesystem::create_directory_symlink(roots_.path(), walked);
  }
  Way way;
  errno = 0;
  EXPECT_FALSE(way.walk(walked));
  EXPECT_EQ(errno, EACCES);
  Way beyond;  // the same for whatever lies past the swapped part
  EXPECT_FALSE(beyond.walk(walked + "/further"));
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedWayAsRoot,
                         ::testing::Values(RefusedWay{"UsersLinkToRootsDirectory", "users link"},
                                           RefusedWay{"RootsLinkInUsersDirectory", "roots link"},
                                           RefusedWay{"RootsDirectoryInUsersDirectory", "roots directory"},
                                           RefusedWay{"RootsLinkInGroupWritableDirectory", "shared"}),
                         [](const auto& param) { return std::string(param.param.title); });

// What a way in the user's directory lets the run use of a file it has just opened there: only what
// the user could use so themselves, judged by the file opened whatever its names, so that a file of
// root's linked there, and unlinked or replaced right after the open (the states a race leaves), is
// refused.
struct OpenedFile {
  const char* title;
  const char* made;  // what stands under the name, and what happens to it after the open
  int access;
  bool usable;
};

std::ostream& operator<<(std::ostream& out, const OpenedFile& c) { return out << c.title; }

class OpenedInUsersDirectory : public WayAsRoot, public ::testing::WithParamInterface<OpenedFile> {};

TEST_P(OpenedInUsersDirectory, IsUsedOnlyAsTheUserCouldUseIt) {
  const std::string secret = roots_.prefix() + "secret";
  const std::string name = users_.prefix() + "FLSEARCH.CTL";
  const std::string made = GetParam().made;
  writeFile(secret, "root's own\n");
  ::chmod(secret.c_str(), made == "readable by others" ? 0644 : 0600);
  if (made == "users own") {
    writeFile(name, "the user's own\n");
    own(name, kBoardUser);
  } else if (made == "device") {
    ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0660, ::makedev(1, 7)), 0);  // as /dev/full, a disk's mode
  } else {
    std::filesystem::create_hard_link(secret, name);
  }
  Way way;
  ASSERT_TRUE(way.walk(users_.path()));
  const int opened = ::openat(way.directory(), way.name("FLSEARCH.CTL").c_str(), O_RDONLY | O_NOFOLLOW);
  ASSERT_GE(opened, 0);
  if (made == "unlinked after the open" || made == "replaced after the open") std::filesystem::remove(name);
  if (made == "replaced after the open") writeFile(name, "another\n");
  struct stat status {};  // as the run finds the file once the race is over
  ASSERT_EQ(::fstat(opened, &status), 0);
  EXPECT_EQ(way.mayUse("FLSEARCH.CTL", status, GetParam().access), GetParam().usable);
  ::close(opened);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenedInUsersDirectory,
    ::testing::Values(OpenedFile{"UsersOwnFile", "users own", O_RDWR, true},
                      OpenedFile{"RootsFileHardLinked", "linked", O_RDONLY, false},
                      OpenedFile{"RootsFileUnlinkedAfterTheOpen", "unlinked after the open", O_RDONLY, false},
                      OpenedFile{"RootsFileReplacedAfterTheOpen", "replaced after the open", O_RDONLY, false},
                      // What the user may read themselves may be read, but not written.
                      OpenedFile{"RootsFileOthersMayReadIsRead", "readable by others", O_RDONLY, true},
                      OpenedFile{"RootsFileOthersMayReadIsNotWritten", "readable by others", O_WRONLY, false},
                      OpenedFile{"Device", "device", O_WRONLY, false}),
    [](const auto& param) { return std::string(param.param.title); });

// A file the run makes in the user's directory is the user's, made new, as if they had made it; one
// that is there is opened as it is.
TEST_F(WayAsRoot, FileMadeInUsersDirectoryIsTheirs) {
  Way way;
  ASSERT_TRUE(way.walk(users_.path()));
  const int made = way.open("FLSEARCH.CTL", O_WRONLY | O_CREAT);
  ASSERT_GE(made, 0) << std::strerror(errno);
  struct stat status {};
  ASSERT_EQ(::fstat(made, &status), 0);
  EXPECT_EQ(status.st_uid, kBoardUser);
  EXPECT_TRUE(way.mayUse("FLSEARCH.CTL", status, O_WRONLY));
  ::close(made);
  const int again = way.open("FLSEARCH.CTL", O_WRONLY | O_CREAT);
  EXPECT_GE(again, 0);
  ::close(again);
}

// In a directory of root's that a group may write, nobody is answerable for what is in it: a file is
// used only where it has this one name.
TEST_F(WayAsRoot, SharedDirectoryRefusesAFileWithSeveralNames) {
  TempDir shared;
  ::chmod(shared.path().c_str(), 0775);
  writeFile(shared.prefix() + "FLSEARCH.CTL", "root's own\n");
  Way way;
  ASSERT_TRUE(way.walk(shared.path()));
  EXPECT_FALSE(way.trusted());
  struct stat status {};
  ASSERT_EQ(::stat((shared.prefix() + "FLSEARCH.CTL").c_str(), &status), 0);
  EXPECT_TRUE(way.mayUse("FLSEARCH.CTL", status, O_WRONLY));
  std::filesystem::create_hard_link(shared.prefix() + "FLSEARCH.CTL", roots_.prefix() + "kept");
  ASSERT_EQ(::stat((shared.prefix() + "FLSEARCH.CTL").c_str(), &status), 0);
  EXPECT_FALSE(way.mayUse("FLSEARCH.CTL", status, O_WRONLY));
}

// In root's own directory, root's own doings stand: a file with a second name, and a device.
TEST_F(WayAsRoot, RootsOwnDirectoryUsesWhatIsThere) {
  writeFile(roots_.prefix() + "backup.ctl", "old\n");
  std::filesystem::create_hard_link(roots_.prefix() + "backup.ctl", roots_.prefix() + "FLSEARCH.CTL");
  Way way;
  ASSERT_TRUE(way.walk(roots_.path()));
  struct stat status {};
  ASSERT_EQ(::stat((roots_.prefix() + "FLSEARCH.CTL").c_str(), &status), 0);
  EXPECT_TRUE(way.mayUse("FLSEARCH.CTL", status, O_RDWR));
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(way.mayUse("FLSEARCH.CTL", status, O_RDWR));
}

}  // namespace
}  // namespace kestrel::posix
