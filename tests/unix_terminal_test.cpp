// Whole runs of the built program in real terminals (tmux): the kinds of terminal and their locales,
// job control, the key wait and who may take its key, resizing, and short terminals.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::exists;
using testing::numberedAreas;
using testing::readFile;
using testing::shell;
using testing::shellQuoted;
using testing::TempDir;
using testing::TmuxPane;
using testing::writeFile;

class TerminalKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name with a box-drawing and an accented byte, to see how the glyphs go out.
    writeFile(dir_.prefix() + "FILES.RA", areaRecord("Box \xB3 and \x82", "C:\\", 1));
  }
  testing::ProgramResult run(const std::map<std::string, std::string>& environment) {
    std::map<std::string, std::string> withBoard = environment;
    withBoard["RA"] = dir_.prefix();
    return testing::runProgramInTerminal(dir_.path(), withBoard);
  }
  TempDir dir_;
};

TEST_F(TerminalKinds, DumbTerminalGetsThePlainText) {
  const testing::ProgramResult result = run({{"TERM", "dumb"}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
  EXPECT_NE(result.output.find("Converting files...\r"), std::string::npos);  // the terminal adds its own CR
  EXPECT_NE(result.output.find("Conversion complete...\r"), std::string::npos);
}

TEST_F(TerminalKinds, NoColorPaintsWithoutColours) {
  const testing::ProgramResult result = run({{"NO_COLOR", "1"}, {"TERM", "xterm"}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.output.find("\x1b[?25l"), std::string::npos);  // still painted, cursor hidden
  EXPECT_NE(result.output.find("Conversion complete..."), std::string::npos);
  for (std::size_t at = 0; (at = result.output.find("\x1b[", at)) != std::string::npos; ++at) {
    const std::size_t end = result.output.find_first_of("ABCDHJKlhm", at + 2);
    ASSERT_NE(end, std::string::npos) << "an unfinished sequence at " << at;
    EXPECT_TRUE(result.output[end] != 'm' || result.output.substr(at, end - at + 1) == "\x1b[0m")
        << "colour sequence " << result.output.substr(at + 1, end - at);
  }
}

struct LocaleCase {
  const char* variable;
  const char* value;
  bool utf8;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c) { return out << c.variable << "=" << c.value; }

class TerminalLocale : public TerminalKinds, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(TerminalLocale, GlyphsFitTheCharacterSet) {
  const testing::ProgramResult result = run({{GetParam().variable, GetParam().value}});
  EXPECT_EQ(result.exitStatus, 0);
  if (GetParam().utf8) {
    EXPECT_NE(result.output.find("Box_\u2502_and_\u00e9"), std::string::npos);
  } else {
    EXPECT_NE(result.output.find("Box_|_and_?"), std::string::npos);
    for (const char byte : result.output) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, TerminalLocale,
                         ::testing::Values(LocaleCase{"LANG", "C", false},
                                           LocaleCase{"LANG", "en_US.ISO-8859-1", false},
                                           LocaleCase{"LC_ALL", "POSIX", false},
                                           LocaleCase{"LC_CTYPE", "de_DE.utf8", true},
                                           LocaleCase{"LANG", "en_GB.UTF-8", true}, LocaleCase{"LANG", "", true}),
                         [](const auto& param) {
                           std::string name = std::string(param.param.variable) + "_" + param.param.value;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Runs in a real terminal, through an interactive shell where job control is needed.
class UnixTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmuxAvailable()) {
      if (std::getenv("CI") != nullptr) FAIL() << "tmux is missing on CI, which installs it";
      GTEST_SKIP() << "tmux is not installed";
    }
  }
  // A failing run (its directory is missing) that waits for a key.
  // `launcher` comes before the program's environment ("setsid -w ", say).
  std::string failingRun(const std::string& launcher = "") const {
    return "cd " + shellQuoted(dir_.path()) + " && " + launcher +
           "env -u COMSPEC RA=" + shellQuoted(dir_.prefix() + "missing/") + " " + KESTREL_BINARY;
  }
  // A failed run, then whatever of the key reached the shell after it (read for half a second) into
  // `leftovers`; the status stays the run's.
  std::string failingRunKeepingLeftovers(const std::string& leftovers) const {
    return failingRun() + "; status=$?; stty -icanon -echo min 0 time 5; dd bs=64 count=1 of=" + leftovers +
           " 2>/dev/null; (exit $status)";
  }
  TempDir dir_;
};

// With TERM=dumb the terminal gets the plain text, but the bytes of FILES.RA still go out as their
// glyphs (here the ASCII stand-ins of a locale that is not UTF-8): a name cannot retitle the window, a
// directory cannot clear it.
TEST_F(UnixTerminal, DumbTerminalGetsNoByteOfTheBoardRaw) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("Title\x1b]0;taken\a", "\x1b[2J\x1b[H", 1));
  TmuxPane pane("printf '\\033]0;mine\\007'; echo left on the screen; cd " + shellQuoted(dir_.path()) +
                " && env -u COMSPEC LC_ALL=C TERM=dumb RA=" + shellQuoted(dir_.prefix()) + " " + KESTREL_BINARY);
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "0\n");
  EXPECT_EQ(pane.display("#{pane_title}"), "mine");
  const std::string screen = pane.tmux("capture-pane -p");
  EXPECT_NE(screen.find("left on the screen"), std::string::npos);  // nothing cleared it
  EXPECT_NE(screen.find("Title?]0;taken?"), std::string::npos) << screen;
  EXPECT_NE(screen.find("?[2J?[H"), std::string::npos) << screen;
}

// Ctrl-Z gives the terminal back; fg takes it again and paints the picture anew, and one key still ends
// the wait.
TEST_F(UnixTerminal, StopAndContinueInTheKeyWait) {
  const std::string modes = dir_.prefix() + "modes.";
  TmuxPane pane("env PS1='ready> ' bash --norc --noprofile -i");
  ASSERT_TRUE(pane.waitFor("ready>"));
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "before; " + failingRun()) + " Enter");
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());
  pane.tmux("send-keys C-z");
  ASSERT_TRUE(pane.waitFor("Stopped"));
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "stopped") + " Enter");
  for (int tries = 0; tries < 100 && (!exists(modes + "stopped") || readFile(modes + "stopped").empty()); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(readFile(modes + "stopped"), readFile(modes + "before"));
  // A stopped job leaves the rest of its command line undone, so the status comes from fg.
  pane.tmux("send-keys clear Enter " + shellQuoted("fg; echo status=$?") + " Enter");
  ASSERT_TRUE(pane.waitFor("KESTREL v1.00"));  // repainted after the shell cleared the screen
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());
  EXPECT_EQ(pane.cursor().substr(0, 6), "hidden");
  pane.tmux("send-keys q");  // one key, no Enter
  ASSERT_TRUE(pane.waitFor("status=1"));
}

// An arrow key sends several bytes: all of them are the answer, none is left for the shell.
// Ctrl-S at the key wait is a key like any other: it ends the wait rather than freezing the program
// until Ctrl-Q; the terminal's flow control is given back after.
TEST_F(UnixTerminal, CtrlSEndsTheKeyWait) {
  const std::string modes = dir_.prefix() + "modes.";
  TmuxPane pane("stty -g > " + modes + "before; " + failingRun() + "; stty -g > " + modes + "after");
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());  // past the pause
  pane.tmux("send-keys C-s");
  ASSERT_TRUE(pane.waitForExit()) << "Ctrl-S froze the key wait";
  EXPECT_EQ(readFile(modes + "after"), readFile(modes + "before"));
}

// Started in the background of an interactive shell with stty tostop, the run stops at its first paint
// and gives the terminal back before it stops: the shell has its cursor and its modes. fg finishes the
// run, and a failed one, now in the foreground, waits for its key.
struct BackgroundCase {
  const char* name;
  bool failing;  // a failed run, which changes the input modes for its key wait
};

std::ostream& operator<<(std::ostream& out, const BackgroundCase& c) { return out << c.name; }

class BackgroundRun : public UnixTerminal, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundRun, GivesTheShellItsTerminalWhileStopped) {
  writeFile(dir_.prefix() + "FILES.RA", numberedAreas(2));
  const std::string modes = dir_.prefix() + "modes.";
  TmuxPane pane("env PS1='ready> ' bash --norc --noprofile -i");
  ASSERT_TRUE(pane.waitFor("ready>"));
  pane.tmux("send-keys 'stty tostop' Enter");
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "before") + " Enter");
  const std::string ra = GetParam().failing ? dir_.prefix() + "missing/" : dir_.prefix();
  pane.tmux("send-keys " + shellQuoted("cd " + shellQuoted(dir_.path())) + " Enter");
  pane.tmux("send-keys " + shellQuoted("env -u COMSPEC RA=" + shellQuoted(ra) + " " + KESTREL_BINARY + " &") +
            " Enter");
  ASSERT_TRUE(pane.waitForStopped());
  pane.tmux("send-keys Enter");  // the shell tells of a stopped job before its next prompt
  ASSERT_TRUE(pane.waitFor("Stopped")) << pane.tmux("capture-pane -p");
  // The word is split where it is typed, so that only the shell's output matches it.
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "stopped; echo list''ed") + " Enter");
  ASSERT_TRUE(pane.waitFor("listed"));
  EXPECT_EQ(readFile(modes + "stopped"), readFile(modes + "before"));
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
  pane.tmux("send-keys 'fg' Enter");
  if (GetParam().failing) {
    ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
    ASSERT_TRUE(pane.waitForKeyWait());
    pane.tmux("send-keys x");
  }
  ASSERT_TRUE(pane.waitFor(GetParam().failing ? "Path not found" : "Conversion complete..."));
  ASSERT_TRUE(pane.waitFor("ready>"));  // the picture cleared the screen: this prompt is the one after the run
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "after; echo fin''ished") + " Enter");
  ASSERT_TRUE(pane.waitFor("finished")) << pane.tmux("capture-pane -p");
  EXPECT_EQ(readFile(modes + "after"), readFile(modes + "before"));
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
}

INSTANTIATE_TEST_SUITE_P(Jobs, BackgroundRun,
                         ::testing::Values(BackgroundCase{"TostopConversion", false},
                                           BackgroundCase{"TostopFailure", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The key wait is only for a run in the foreground of its own terminal. A failed run in the background,
// or in a session of its own (setsid, with the shell's terminal still its input and output), does not
// wait: it would take the key the shell waits for, and the shell would lose its input.
struct DetachedCase {
  const char* name;
  bool background;  // or in a session of its own
};

std::ostream& operator<<(std::ostream& out, const DetachedCase& c) { return out << c.name; }

class DetachedRun : public UnixTerminal, public ::testing::WithParamInterface<DetachedCase> {};

TEST_P(DetachedRun, EndsWithoutTheKeyWaitAndTheShellKeepsItsInput) {
  const std::string modes = dir_.prefix() + "modes.";
  TmuxPane pane("env PS1='ready> ' bash --norc --noprofile -i");
  ASSERT_TRUE(pane.waitFor("ready>"));
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "before") + " Enter");
  const std::string start = GetParam().background ? "(" + failingRun() + ") & wait $!" : failingRun("setsid -w ");
  pane.tmux("send-keys " + shellQuoted(start + "; echo status=$?.") + " Enter");
  ASSERT_TRUE(pane.waitFor("status=1.")) << "the run waited: " << pane.tmux("capture-pane -p");
  EXPECT_EQ(pane.tmux("capture-pane -p").find("Hit any key"), std::string::npos);
  // The shell reads its next line: it did not see the end of its input.
  pane.tmux("send-keys " + shellQuoted("stty -g > " + modes + "after; echo sti''ll here") + " Enter");
  ASSERT_TRUE(pane.waitFor("still here")) << pane.tmux("capture-pane -p");
  EXPECT_EQ(readFile(modes + "after"), readFile(modes + "before"));
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
}

INSTANTIATE_TEST_SUITE_P(Jobs, DetachedRun,
                         ::testing::Values(DetachedCase{"Background", true}, DetachedCase{"OwnSession", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Output sent to another terminal (> /dev/pts/6) is redirected output: the failed run's report goes
// there, and no key is awaited on the terminal the run was started from, where nobody sees a prompt.
TEST(KeyWait, NotWhenStandardOutputIsAnotherTerminal) {
  const int other = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::grantpt(other), 0);
  ASSERT_EQ(::unlockpt(other), 0);
  const std::string otherName = ::ptsname(other);
  std::string shown;
  std::atomic<bool> done{false};
  std::thread drain([&] {
    pollfd ready{other, POLLIN, 0};
    char chunk[4096];
    while (!done) {
      if (::poll(&ready, 1, 50) <= 0) continue;
      const ssize_t got = ::read(other, chunk, sizeof chunk);
      if (got > 0) shown.append(chunk, static_cast<std::size_t>(got));
    }
  });
  TempDir dir;
  // timeout ends a run that waits, in the foreground, so that the wait would be possible.
  const testing::ProgramResult result = testing::runCommandInTerminal(
      {"/bin/sh", "-c", "exec timeout --foreground 20 \"$0\" > " + shellQuoted(otherName), KESTREL_BINARY}, dir.path(),
      {{"RA", dir.prefix() + "missing/"}, {"TERM", "xterm"}});
  done = true;
  drain.join();
  ::close(other);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(shown.find("Path not found in module KESTREL"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Hit any key"), std::string::npos) << shown;
  EXPECT_EQ(result.output.find("Hit any key"), std::string::npos) << result.output;
}

TEST_F(UnixTerminal, KeyOfSeveralBytesIsTakenWhole) {
  const std::string leftovers = dir_.prefix() + "leftovers";
  TmuxPane pane(failingRunKeepingLeftovers(leftovers));
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());
  pane.tmux("send-keys Up");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "1\n");
  EXPECT_EQ(readFile(leftovers), "");
}

// The rest of a key may come a little after its first byte (a slow line, a loaded machine): an arrow
// whose "[A" follows its ESC 30 ms later is still taken whole, and nothing of it reaches the shell.
TEST_F(UnixTerminal, KeyWhoseBytesComeApartIsTakenWhole) {
  const std::string leftovers = dir_.prefix() + "leftovers";
  TmuxPane pane(failingRunKeepingLeftovers(leftovers));
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());
  pane.tmux("send-keys Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  pane.tmux("send-keys -l '[A'");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "1\n");
  EXPECT_EQ(readFile(leftovers), "");
}

// Keys hit during the short pause are neither echoed onto the picture nor taken as the answer. They
// are sent once the run sleeps in its pause (watched in /proc, which takes no time to read), and count
// as hit in it only where it still sleeps once they are sent; on a machine so busy that the pause was
// over first, the run is tried again.
TEST_F(UnixTerminal, KeysInThePauseAreNotEchoed) {
  for (int attempt = 1; attempt <= 5; ++attempt) {
    TmuxPane pane(failingRun());
    std::string pid;
    for (int tries = 0; tries < 200 && (pid = pane.programPid()).empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(pid.empty()) << "the run did not start";
    bool paused = false;
    for (int tries = 0; tries < 20000 && !paused && !testing::exists(pane.statusFile()); ++tries) {
      paused = TmuxPane::sleeps(pid);
      if (!paused) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!paused) continue;
    pane.tmux("send-keys xyz");
    if (!TmuxPane::sleeps(pid)) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(pane.tmux("capture-pane -p").find("xyz"), std::string::npos);
    EXPECT_FALSE(testing::exists(pane.statusFile()) && !readFile(pane.statusFile()).empty());
    pane.tmux("send-keys q");
    ASSERT_TRUE(pane.waitForExit());
    return;
  }
  FAIL() << "the keys never came while the run was in its pause";
}

// In a terminal shorter than the picture the lines that matter stay in view.
TEST_F(UnixTerminal, ShortTerminalShowsTheReportAndThePrompt) {
  TmuxPane pane(failingRun(), 80, 10);
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  EXPECT_TRUE(pane.waitFor("Path not found in module KESTREL  at address 0007:0001"));
  ASSERT_TRUE(pane.waitForKeyWait());  // past the pause, whose keys are dropped
  pane.tmux("send-keys q");
  ASSERT_TRUE(pane.waitForExit());
}

// After a resize the size is read again and the whole picture painted for it.
TEST_F(UnixTerminal, ResizeRepaintsForTheNewSize) {
  TmuxPane pane(failingRun(), 80, 10);
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  EXPECT_EQ(pane.tmux("capture-pane -p").find("KESTREL v1.00"), std::string::npos);  // scrolled out of view
  pane.tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(pane.waitFor("KESTREL v1.00"));  // the top of the picture, painted again
  EXPECT_TRUE(pane.waitFor("Hit any key to return to system"));
  ASSERT_TRUE(pane.waitForKeyWait());
  pane.tmux("send-keys q");
  ASSERT_TRUE(pane.waitForExit());
}

}  // namespace
}  // namespace kestrel
