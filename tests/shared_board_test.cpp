// Whole runs as root over a board that another user can write, as the nightly maintenance makes them:
// that user's links and hard links under the fixed names, root's own links in a directory they can
// change, two runs at once, and the failure table's messages for names and directories the system
// itself refuses in its own ways.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::exists;
using testing::lastLine;
using testing::numberedAreas;
using testing::readFile;
using testing::referenceControlFile;
using testing::shell;
using testing::shellQuoted;
using testing::TempDir;
using testing::writeFile;

// The board's own user, who runs as 65534 here, owns the board's directory; root runs the nightly
// maintenance over it.
constexpr uid_t kBoardUser = 65534;

bool runningAsRoot() { return ::geteuid() == 0; }

// `target` linked under `name` in `directory`, the link owned by `owner` and, so that a check of the
// wrong one shows, by a group of another number (root's group for the board's user, theirs for root).
void linkAs(const std::string& target, const std::string& directory, const std::string& name, uid_t owner) {
  std::filesystem::create_symlink(target, directory + name);
  const gid_t group = owner == 0 ? kBoardUser : 0;
  ASSERT_EQ(::lchown((directory + name).c_str(), owner, group), 0);
}

// The board's directory given to its own user, as a board is whose sysop runs it as another user.
void giveToTheBoardUser(const TempDir& board) { ASSERT_EQ(::chown(board.path().c_str(), kBoardUser, kBoardUser), 0); }

struct LinkCase {
  const char* title;
  const char* name;  // the link, in the board's directory (which is also the run's current one)
  bool dangling;     // to a file that is not there, or to a file of root's
  const char* report;
};

std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.title; }

class UntrustedLink : public ::testing::TestWithParam<LinkCase> {};

// A link of the board user's under a fixed name (or a case variant of it) is not followed by root: the
// open fails with the access error, root's file stays byte for byte and nothing is created through it.
TEST_P(UntrustedLink, IsNotFollowedByRoot) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board, roots;
  const std::string precious = roots.prefix() + "precious";
  writeFile(precious, "root's own\n");
  const std::string name = GetParam().name;
  if (name != "FILES.RA" && name != "files.ra") writeFile(board.prefix() + "FILES.RA", numberedAreas(3));
  linkAs(GetParam().dangling ? roots.prefix() + "created" : precious, board.prefix(), name, kBoardUser);
  giveToTheBoardUser(board);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), std::string(GetParam().report) + "\r\n");
  EXPECT_EQ(readFile(precious), "root's own\n");
  EXPECT_FALSE(exists(roots.prefix() + "created"));
}

INSTANTIATE_TEST_SUITE_P(RootsRun, UntrustedLink,
                         ::testing::Values(LinkCase{"ControlFile", "FLSEARCH.CTL", false,
                                                    "Path/File access error in module KESTREL  at address 0007:0001"},
                                           LinkCase{"ControlFileInLowerCase", "flsearch.ctl", false,
                                                    "Path/File access error in module KESTREL  at address 0007:0001"},
                                           LinkCase{"DanglingControlFile", "FLSEARCH.CTL", true,
                                                    "Path/File access error in module KESTREL  at address 0007:0001"},
                                           LinkCase{"ScratchFile", "TEMP$$$$", false,
                                                    "Path/File access error in module KESTREL  at address 0005:0001"},
                                           LinkCase{"DanglingScratchFile", "TEMP$$$$", true,
                                                    "Path/File access error in module KESTREL  at address 0005:0001"},
                                           LinkCase{"AreaFile", "FILES.RA", false,
                                                    "Path/File access error in module KESTREL  at address 0008:0001"},
                                           LinkCase{"DanglingAreaFileInLowerCase", "files.ra", true,
                                                    "Path/File access error in module KESTREL  at address 0008:0001"}),
                         [](const auto& param) { return std::string(param.param.title); });

// In a directory only root can change, a link that another user owns is still not followed: the owner
// counts, not the link's group (root's group here).
TEST(LinkOfAnotherUser, InRootsOwnBoardIsNotFollowed) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board, roots;
  ::chmod(board.path().c_str(), 0755);
  const std::string precious = roots.prefix() + "precious";
  writeFile(precious, "root's own\n");
  writeFile(board.prefix() + "FILES.RA", numberedAreas(3));
  linkAs(precious, board.prefix(), "FLSEARCH.CTL", kBoardUser);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Path/File access error in module KESTREL  at address 0007:0001\r\n");
  EXPECT_EQ(readFile(precious), "root's own\n");
}

// A link of root's, or of the user the run is for, in a directory that only they can change, is
// followed as before: FLSEARCH.CTL linked to /dev/full still ends in "Disk full", and the board user's
// own link works for their own run. Nothing is ever created through a link, whoever owns it.
TEST(TrustedLink, RootsLinkInRootsBoardToDevFullIsDiskFull) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board;
  ::chmod(board.path().c_str(), 0755);
  writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
  linkAs("/dev/full", board.prefix(), "FLSEARCH.CTL", 0);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Disk full in module KESTREL  at address 000B:0002\r\n");
}

// A sysop who runs the board as their own user keeps root's links too: the directory is theirs.
TEST(TrustedLink, RootsLinkServesARunOfTheBoardsOwnUser) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs root to run as the board's user";
  TempDir board;
  writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
  linkAs("/dev/full", board.prefix(), "FLSEARCH.CTL", 0);
  giveToTheBoardUser(board);
  const testing::ProgramResult result =
      testing::runCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", KESTREL_BINARY},
                          board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Disk full in module KESTREL  at address 000B:0002\r\n");
}

// Root's own link to a file that is not there, under each of the three names: nothing is created
// through it (the control file's open would otherwise create its target).
TEST(TrustedLink, RootsDanglingLinkCreatesNothing) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  const struct {
    const char* name;
    const char* report;
  } cases[] = {{"TEMP$$$$", "Path/File access error in module KESTREL  at address 0005:0001\r\n"},
               {"FLSEARCH.CTL", "Path/File access error in module KESTREL  at address 0007:0001\r\n"},
               {"FILES.RA", "Path/File access error in module KESTREL  at address 0008:0001\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir board, roots;
    if (std::string_view(c.name) != "FILES.RA") writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
    linkAs(roots.prefix() + "created", board.prefix(), c.name, 0);
    const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(lastLine(result.output), c.report);
    EXPECT_FALSE(exists(roots.prefix() + "created"));
  }
}

// Root's own link whose target's directory part is a file ("FILES.RA/x"): no file is there to be had
// through it, as through a dangling link, and no directory is missing.
TEST(TrustedLink, TargetThroughAFileIsRefusedAsADanglingLinkIs) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board;
  ::chmod(board.path().c_str(), 0755);
  writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
  linkAs(board.prefix() + "FILES.RA/x", board.prefix(), "FLSEARCH.CTL", 0);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Path/File access error in module KESTREL  at address 0007:0001\r\n");
}

TEST(TrustedLink, TheUsersOwnLinkServesTheirOwnRun) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs root to run as the board's user";
  TempDir board;
  writeFile(board.prefix() + "FILES.RA", numberedAreas(3));
  writeFile(board.prefix() + "real.ctl", "");
  ASSERT_EQ(::chown((board.prefix() + "real.ctl").c_str(), kBoardUser, kBoardUser), 0);
  linkAs("real.ctl", board.prefix(), "FLSEARCH.CTL", kBoardUser);
  giveToTheBoardUser(board);
  std::filesystem::permissions(board.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  const testing::ProgramResult result =
      testing::runCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", KESTREL_BINARY},
                          board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(readFile(board.prefix() + "real.ctl"), referenceControlFile(numberedAreas(3)));
}

// `name` opened and held by a record lock on the whole of it, as a run holds its control file; the
// descriptor, or -1 when either fails.
int holdWhole(const std::string& name) {
  const int descriptor = ::open(name.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (descriptor < 0 || ::fcntl(descriptor, F_SETLK, &lock) == 0) return descriptor;
  ::close(descriptor);
  return -1;
}

// One run at a time on a board: the control file is held (a record lock) from its open to its close,
// and a run that finds it held fails at that open and writes nothing into it.
TEST(OneRunAtATime, ControlFileHeldByAnotherProcessIsPermissionDenied) {
  TempDir dir;
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(5));
  const std::string old = ";\r\n; the last good control file\r\n;\r\n";
  writeFile(dir.prefix() + "FLSEARCH.CTL", old);
  const int held = holdWhole(dir.prefix() + "FLSEARCH.CTL");  // by this process: the run is another one
  ASSERT_GE(held, 0);
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  ::close(held);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Permission denied in module KESTREL  at address 0007:0001\r\n");
  EXPECT_EQ(readFile(dir.prefix() + "FLSEARCH.CTL"), old);
}

// Only a regular file is held: a device (FLSEARCH.CTL linked to /dev/null, as a board may discard it)
// is shared by every run and every program that writes it, so another's lock on it is no conflict.
TEST(OneRunAtATime, ControlFileOnADeviceIsNeverHeld) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  writeFile(dir.prefix() + "FILES.RA", numberedAreas(5));
  std::filesystem::create_symlink("/dev/null", dir.prefix() + "FLSEARCH.CTL");
  const int held = holdWhole("/dev/null");
  ASSERT_GE(held, 0);
  const testing::ProgramResult result = testing::runProgram(dir.path(), {{"RA", dir.prefix()}});
  ::close(held);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

// Two runs started together over one board (each from a directory of its own, for its scratch file),
// again and again, while this process reads the control file: each run ends converted or with the
// report, and what a reader finds is always a whole conversion or the start of one, never a file cut
// by the other run under the first one's writes (NUL bytes where lines belong).
TEST(OneRunAtATime, TwoRunsTogetherLeaveAWholeConversion) {
  TempDir board, first, second;
  writeFile(board.prefix() + "FILES.RA", numberedAreas(200));
  const std::string expected = referenceControlFile(numberedAreas(200));
  const std::string control = board.prefix() + "FLSEARCH.CTL";
  writeFile(control, expected);
  std::atomic<bool> running{true};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (running) {
      const std::string seen = readFile(control);
      if (expected.compare(0, seen.size(), seen) != 0) ++torn;
    }
  });
  int heldOut = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const testing::ProgramResult result =
        shell("(cd " + shellQuoted(first.path()) +
                  " && \"$0\" > out; echo $? > status) & "
                  "(cd " +
                  shellQuoted(second.path()) + " && \"$0\" > out; echo $? > status) & wait",
              board.path(), {{"RA", board.prefix()}});
    ASSERT_EQ(result.exitStatus, 0);
    for (const TempDir* run : {&first, &second}) {
      const std::string status = readFile(run->prefix() + "status");
      if (status == "1\n") {
        ++heldOut;
        EXPECT_EQ(lastLine(readFile(run->prefix() + "out")),
                  "Permission denied in module KESTREL  at address 0007:0001\r\n");
      } else {
        EXPECT_EQ(status, "0\n");
      }
    }
    EXPECT_EQ(readFile(control), expected);
  }
  running = false;
  reader.join();
  EXPECT_EQ(torn, 0) << "the reader found a control file that no single run writes";
  std::cout << heldOut << " of 60 runs found the control file held\n";
}

// Root's own link, in a directory that another user can change, is not followed either: that user can
// rename it to another fixed name (root's master FILES.RA linked as FLSEARCH.CTL) and put a FILES.RA of
// their own beside it. The directory tells, whoever owns the link.
struct DirectoryCase {
  const char* title;
  uid_t owner;
  mode_t mode;
};

std::ostream& operator<<(std::ostream& out, const DirectoryCase& c) { return out << c.title; }

class LinkInAnotherUsersDirectory : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(LinkInAnotherUsersDirectory, IsNotFollowedWhoeverOwnsIt) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board, roots;
  const std::string master = roots.prefix() + "FILES.RA";
  writeFile(master, numberedAreas(3));
  linkAs(master, board.prefix(), "FILES.RA", 0);
  // The board's user moves root's link and puts their own FILES.RA in its place.
  std::filesystem::rename(board.prefix() + "FILES.RA", board.prefix() + "FLSEARCH.CTL");
  writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
  ASSERT_EQ(::chown(board.path().c_str(), GetParam().owner, GetParam().owner), 0);
  ASSERT_EQ(::chmod(board.path().c_str(), GetParam().mode), 0);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), "Path/File access error in module KESTREL  at address 0007:0001\r\n");
  EXPECT_EQ(readFile(master), numberedAreas(3));
}

INSTANTIATE_TEST_SUITE_P(RootsRun, LinkInAnotherUsersDirectory,
                         ::testing::Values(DirectoryCase{"TheBoardUsers", kBoardUser, 0755},
                                           DirectoryCase{"RootsWritableByItsGroup", 0, 0775},
                                           DirectoryCase{"RootsWritableByOthers", 0, 0757},
                                           DirectoryCase{"RootsStickyAndWritableByAll", 0, 01777}),
                         [](const auto& param) { return std::string(param.param.title); });

// `target` hard-linked as `name`. Root makes the link itself: the program then meets the same files as
// where the system lets the board's user link a file of root's (fs.protected_hardlinks 0), and no
// setting of the system is touched. A symbolic link is linked itself, not its target.
void hardLink(const std::string& target, const std::string& name) {
  ASSERT_EQ(::link(target.c_str(), name.c_str()), 0) << name;
}

struct HardLinkCase {
  const char* title;
  const char* name;
  bool toALink;  // a hard link to root's symbolic link, not to the file
  const char* report;
};

std::ostream& operator<<(std::ostream& out, const HardLinkCase& c) { return out << c.title; }

class ForeignHardLink : public ::testing::TestWithParam<HardLinkCase> {};

// A file of root's hard-linked under a fixed name in the board user's directory is neither read nor
// cut nor written: root's file stays as it was and its secret reaches neither the screen's text nor
// the control file.
TEST_P(ForeignHardLink, IsRefusedBeforeAnythingIsReadOrCut) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir board, roots;
  ::chmod(roots.path().c_str(), 0755);  // the board's user may pass through, not read the file
  const std::string secret = roots.prefix() + "secret";
  writeFile(secret, numberedAreas(2));
  ::chmod(secret.c_str(), 0600);
  std::filesystem::create_symlink(secret, roots.prefix() + "link");
  const std::string name = GetParam().name;
  if (name != "FILES.RA") writeFile(board.prefix() + "FILES.RA", numberedAreas(1));
  giveToTheBoardUser(board);
  hardLink(GetParam().toALink ? roots.prefix() + "link" : secret, board.prefix() + name);
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(lastLine(result.output), std::string(GetParam().report) + "\r\n");
  EXPECT_EQ(readFile(secret), numberedAreas(2));
  EXPECT_EQ(result.output.find("Area 2"), std::string::npos);
  if (exists(board.prefix() + "FLSEARCH.CTL") && name != "FLSEARCH.CTL") {
    EXPECT_EQ(readFile(board.prefix() + "FLSEARCH.CTL").find("Area 2"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RootsRun, ForeignHardLink,
    ::testing::Values(HardLinkCase{"ControlFile", "FLSEARCH.CTL", false,
                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                      HardLinkCase{"AreaFile", "FILES.RA", false,
                                   "Path/File access error in module KESTREL  at address 0008:0001"},
                      HardLinkCase{"ScratchFile", "TEMP$$$$", false,
                                   "Path/File access error in module KESTREL  at address 0005:0001"},
                      HardLinkCase{"ControlFileToRootsLink", "FLSEARCH.CTL", true,
                                   "Path/File access error in module KESTREL  at address 0007:0001"}),
    [](const auto& param) { return std::string(param.param.title); });

// In a directory only root can change, a file with several names is root's own doing (a backup name,
// say) and is converted into as ever.
TEST(HardLink, InRootsOwnBoardIsWrittenAsEver) {
  TempDir board;
  ::chmod(board.path().c_str(), 0755);
  writeFile(board.prefix() + "FILES.RA", numberedAreas(3));
  writeFile(board.prefix() + "backup.ctl", "old\r\n");
  std::filesystem::create_hard_link(board.prefix() + "backup.ctl", board.prefix() + "FLSEARCH.CTL");
  const testing::ProgramResult result = testing::runProgram(board.path(), {{"RA", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(readFile(board.prefix() + "backup.ctl"), referenceControlFile(numberedAreas(3)));
}

// The way to the board, not only its last part: where the board's user can change a directory on the
// way to a file (RA's own parts, or the directory of root's link's target), what they put there never
// makes root's run read or write a file, device or directory of root's. Each case leaves root's own
// FILES.RA and FLSEARCH.CTL beside it; they stay byte for byte, and nothing new appears there.
struct WayCase {
  const char* title;
  const char* made;    // what the board's user made, below
  const char* report;  // the last line of the report, or "" for a conversion
};

std::ostream& operator<<(std::ostream& out, const WayCase& c) { return out << c.title; }

class WayTheBoardUserCanChange : public ::testing::TestWithParam<WayCase> {};

TEST_P(WayTheBoardUserCanChange, NeverLeadsRootsRunToRootsFiles) {
  if (!runningAsRoot()) GTEST_SKIP() << "run as root, as the nightly maintenance is";
  TempDir home, roots, scratch;
  ::chmod(home.path().c_str(), 0755);
  ::chmod(roots.path().c_str(), 0755);
  const std::string rootsControl = roots.prefix() + "FLSEARCH.CTL";
  writeFile(roots.prefix() + "FILES.RA", numberedAreas(2));
  writeFile(rootsControl, "root's own\r\n");
  const std::string made = GetParam().made;
  std::string ra = home.prefix() + "ra/";
  if (made == "link to root's board") {
    std::filesystem::create_directory_symlink(roots.path(), home.prefix() + "ra");
  } else if (made == "root's board moved in") {
    ra = home.prefix() + "moved/";
    std::filesystem::create_directory(home.prefix() + "moved");  // root's, inside the user's home
    writeFile(home.prefix() + "moved/FILES.RA", numberedAreas(1));
  } else if (made == "device") {
    std::filesystem::create_directory(home.prefix() + "ra");
    writeFile(home.prefix() + "ra/FILES.RA", numberedAreas(1));
    ASSERT_EQ(::mknod((home.prefix() + "ra/FLSEARCH.CTL").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  } else if (made == "hard link at root's link's target") {
    // Root's own board links its control file to a file in the user's home, which the user replaced
    // with a hard link to root's control file.
    ra = scratch.prefix();
    ::chmod(scratch.path().c_str(), 0755);
    writeFile(ra + "FILES.RA", numberedAreas(1));
    std::filesystem::create_symlink(home.prefix() + "published.ctl", ra + "FLSEARCH.CTL");
    hardLink(rootsControl, home.prefix() + "published.ctl");
  } else {  // the user's own board, once without a control file and once with one root made
    std::filesystem::create_directory(home.prefix() + "ra");
    writeFile(home.prefix() + "ra/FILES.RA", numberedAreas(3));
    if (made == "root's control file") writeFile(home.prefix() + "ra/FLSEARCH.CTL", "root's last\r\n");
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
    ASSERT_EQ(::lchown(entry.path().c_str(), kBoardUser, kBoardUser), 0);
  }
  if (made == "root's board moved in") {
    ASSERT_EQ(::chown((home.prefix() + "moved").c_str(), 0, 0), 0);
  }
  if (made == "root's control file") {
    ASSERT_EQ(::chown((home.prefix() + "ra/FLSEARCH.CTL").c_str(), 0, 0), 0);
  }
  if (made == "hard link at root's link's target") {
    ASSERT_EQ(::chown(rootsControl.c_str(), 0, 0), 0);  // the hard link's owner is the file's
  }
  giveToTheBoardUser(home);
  const testing::ProgramResult result = testing::runProgram(scratch.path(), {{"RA", ra}});
  if (GetParam().report[0] == '\0') {
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(readFile(ra + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(3)));
    struct stat control {};  // the user's, as if they had made it
    ASSERT_EQ(::stat((ra + "FLSEARCH.CTL").c_str(), &control), 0);
    EXPECT_EQ(control.st_uid, kBoardUser);
  } else {
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(lastLine(result.output), std::string(GetParam().report) + "\r\n");
    if (made == "root's control file") {
      EXPECT_EQ(readFile(ra + "FLSEARCH.CTL"), "root's last\r\n");
    }
  }
  EXPECT_EQ(readFile(rootsControl), "root's own\r\n");
  EXPECT_EQ(readFile(roots.prefix() + "FILES.RA"), numberedAreas(2));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(roots.path()), {}), 2);
}

INSTANTIATE_TEST_SUITE_P(RootsRun, WayTheBoardUserCanChange,
                         ::testing::Values(WayCase{"UsersOwnBoardIsConverted", "board", ""},
                                           // Root's, and so not the user's to write: it is theirs to give to the user.
                                           WayCase{"ControlFileRootMadeInTheUsersBoard", "root's control file",
                                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                                           WayCase{"UsersLinkInRaToRootsBoard", "link to root's board",
                                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                                           WayCase{"RootsDirectoryInsideTheUsersHome", "root's board moved in",
                                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                                           WayCase{"DeviceUnderTheControlFilesName", "device",
                                                   "Path/File access error in module KESTREL  at address 0007:0001"},
                                           WayCase{"HardLinkWhereRootsLinkLeads", "hard link at root's link's target",
                                                   "Path/File access error in module KESTREL  at address 0007:0001"}),
                         [](const auto& param) { return std::string(param.param.title); });

// Names and directories that the system refuses in ways of its own, each with the message the failure
// table gives it, against real directories, /proc and descriptor limits.
struct RefusalCase {
  const char* title;
  const char* script;   // run by sh in a fresh directory (also the board's, "$B"), "$0" the program
  const char* report;   // the last line of the report
  const char* created;  // a name in the directory that must not be there afterwards, or ""
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.title; }

class SystemRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SystemRefusal, GetsTheTablesMessage) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's runtime takes descriptors of its own as the program starts.
  if (std::string_view(GetParam().script).find("ulimit -n") != std::string_view::npos) {
    GTEST_SKIP() << "the sanitizer's runtime needs descriptors of its own";
  }
#endif
  TempDir board;
  writeFile(board.prefix() + "FILES.RA", numberedAreas(2));
  std::filesystem::create_directory(board.prefix() + "a*b");
  std::filesystem::create_directory(board.prefix() +
                                    "a\x01"
                                    "b");
  const testing::ProgramResult result = shell(GetParam().script, board.path(), {{"B", board.prefix()}});
  EXPECT_EQ(result.exitStatus, 1) << result.output;
  EXPECT_EQ(lastLine(result.output), std::string(GetParam().report) + "\r\n");
  if (GetParam().created[0] != '\0') {
    EXPECT_FALSE(exists(board.prefix() + GetParam().created));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SystemRefusal,
    ::testing::Values(
        // A directory that is there and makes no file: the file cannot be created in it.
        RefusalCase{"NoCreateInProc", "RA=/proc/ exec \"$0\"",
                    "Path/File access error in module KESTREL  at address 0007:0001", ""},
        // The current directory deleted under the run: it cannot be read.
        RefusalCase{"CurrentDirectoryDeleted", "mkdir gone && cd gone && rmdir ../gone && RA=\"$B\" exec \"$0\"",
                    "Device unavailable in module KESTREL  at address 0005:0002", ""},
        // No handle left: only the control file's open calls it "Too many files". With the
        // descriptors above 2 closed, the scratch file takes 3 and the control file 4.
        RefusalCase{"NoHandleForTheControlFile",
                    "exec 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&-; ulimit -n 4 && RA=\"$B\" exec \"$0\"",
                    "Too many files in module KESTREL  at address 0007:0001", ""},
        RefusalCase{"NoHandleForTheAreaFile",
                    "exec 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&-; ulimit -n 5 && RA=\"$B\" exec \"$0\"",
                    "Path/File access error in module KESTREL  at address 0008:0001", ""},
        // A wildcard or a control byte in the prefix, though the directory is there.
        RefusalCase{"WildcardInThePrefix", "RA=\"${B}a*b/\" exec \"$0\"",
                    "Bad file name in module KESTREL  at address 0007:0001", "a*b/FLSEARCH.CTL"},
        RefusalCase{"QuestionMarkInThePrefix", "RA=\"${B}a?b\" exec \"$0\"",
                    "Bad file name in module KESTREL  at address 0007:0001", "a?bFLSEARCH.CTL"},
        RefusalCase{"ControlByteInThePrefix", "RA=\"$(printf '%sa\\001b/' \"$B\")\" exec \"$0\"",
                    "Bad file name in module KESTREL  at address 0007:0001",
                    "a\x01"
                    "b/FLSEARCH.CTL"},
        RefusalCase{"DeleteInThePrefix", "RA=\"$(printf '%sa\\177' \"$B\")\" exec \"$0\"",
                    "Bad file name in module KESTREL  at address 0007:0001",
                    "a\x7F"
                    "FLSEARCH.CTL"},
        // A link that leads to itself: no missing directory, but a file that cannot be had.
        RefusalCase{"LinkToItself", "ln -s FLSEARCH.CTL FLSEARCH.CTL && RA=\"$B\" exec \"$0\"",
                    "Path/File access error in module KESTREL  at address 0007:0001", ""}),
    [](const auto& param) { return std::string(param.param.title); });

// Standard output that refuses the text (a full disk, here /dev/full): the control file is made as it
// would be, one line on standard error says so, and a success is then none. A failed run, or one that
// found no board, keeps its own status.
struct LostTextCase {
  const char* title;
  const char* ra;  // "" for the board's directory
  int exitStatus;
  bool converted;
};

std::ostream& operator<<(std::ostream& out, const LostTextCase& c) { return out << c.title; }

class StandardOutputRefused : public ::testing::TestWithParam<LostTextCase> {};

TEST_P(StandardOutputRefused, IsSaidOnceAndIsNoSuccess) {
  TempDir board, errors;
  const std::string ra = GetParam().ra[0] == '\0' ? board.prefix() : GetParam().ra;
  if (ra != "unset") writeFile(board.prefix() + "FILES.RA", numberedAreas(200));
  const testing::ProgramResult result =
      shell("exec \"$0\" >/dev/full 2>" + shellQuoted(errors.prefix() + "err"), board.path(),
            ra == "unset" ? std::map<std::string, std::string>{} : std::map<std::string, std::string>{{"RA", ra}});
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
  EXPECT_EQ(readFile(errors.prefix() + "err"), "kestrel: cannot write to standard output\n");
  if (GetParam().converted) {
    EXPECT_EQ(readFile(board.prefix() + "FLSEARCH.CTL"), referenceControlFile(numberedAreas(200)));
    EXPECT_FALSE(exists(board.prefix() + "TEMP$$$$"));
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, StandardOutputRefused,
                         ::testing::Values(LostTextCase{"Converted", "", 1, true},
                                           LostTextCase{"Failed", "/nonexistent/", 1, false},
                                           LostTextCase{"NoBoard", "unset", 2, false}),
                         [](const auto& param) { return std::string(param.param.title); });

}  // namespace
}  // namespace kestrel
