// Whole runs of the built program in a real terminal: tmux, 80 x 25, read back with capture-pane.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::numberedAreas;
using testing::readFile;
using testing::shellQuoted;
using testing::TempDir;
using testing::textAt;
using testing::tmuxAvailable;
using testing::TmuxPane;
using testing::writeFile;
using testing::writeScript;

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) {
      if (std::getenv("CI") != nullptr) FAIL() << "tmux is missing on CI, which installs it";
      GTEST_SKIP() << "tmux is not installed: the picture in a real terminal cannot be checked";
    }
  }
  std::string kestrel(const std::string& ra) const {
    return "cd " + shellQuoted(dir_.path()) + " && env -u COMSPEC " + (ra.empty() ? "-u RA" : "RA=" + shellQuoted(ra)) +
           " " + KESTREL_BINARY;
  }

  TempDir dir_;
};

TEST_F(TerminalRun, PaintsTheScreenPictureAndGivesTheCursorBack) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("A long name for area one", "C:\\LONG\\PATH\\OF\\AREA\\ONE\\", 255) +
                                            areaRecord("Two", "C:\\TWO\\", 5));
  TmuxPane pane(kestrel(dir_.prefix()));
  ASSERT_TRUE(pane.waitForExit());
  const auto rows = pane.picture();
  testing::expectConversionPicture(rows, 3, 6);

  // The status block shows the last area, with the first one's longer name and path wiped out.
  EXPECT_EQ(textAt(rows, 10, 1, 9), "Area # 2 ");
  EXPECT_EQ(textAt(rows, 10, 17, 53), "Name : Two" + std::string(33, ' ') + "Security :");
  EXPECT_EQ(textAt(rows, 10, 60, 21), "Security : 5         ");  // nothing left of the first area's 255
  EXPECT_EQ(textAt(rows, 11, 17, 48), "Path : C:\\TWO" + std::string(35, ' '));
  EXPECT_EQ(pane.cursor(), "visible 1 14");
  EXPECT_EQ(pane.exitStatus(), "0\n");
}

TEST_F(TerminalRun, AdviceStandsInLightRedOnRows8And9) {
  TmuxPane pane(kestrel(""));
  ASSERT_TRUE(pane.waitForExit());
  testing::expectAdvicePicture(pane.picture());
  EXPECT_EQ(pane.cursor(), "visible 1 10");
  EXPECT_EQ(pane.exitStatus(), "2\n");
}

TEST_F(TerminalRun, FailureReportWaitsForAKeyAndRestoresTheTerminal) {
  const std::string before = dir_.prefix() + "modes.before";
  const std::string after = dir_.prefix() + "modes.after";
  TmuxPane pane("stty -g > " + before + "; sleep 1; " + kestrel(dir_.prefix() + "missing/") +
                "; status=$?; stty -g > " + after + "; (exit $status)");
  pane.tmux("send-keys abc");  // typed ahead: discarded, not taken as the answer
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  const auto rows = pane.picture();
  const std::string report = "Path not found in module KESTREL  at address 0007:0001";
  EXPECT_EQ(textAt(rows, 10, 1, report.size()), report);
  EXPECT_EQ(textAt(rows, 12, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(pane.cursor(), "hidden 32 12");

  ASSERT_TRUE(pane.waitForKeyWait());  // past the pause that discards keys
  EXPECT_FALSE(testing::exists(pane.statusFile())) << "the keys typed ahead ended the wait";
  pane.tmux("send-keys q");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "1\n");
  EXPECT_EQ(readFile(after), readFile(before));
  EXPECT_EQ(textAt(pane.picture(), 12, 1, 32), "Hit any key to return to system ");  // no echo
  EXPECT_EQ(pane.cursor(), "visible 1 13");
}

// A signal at one of the two moments a run waits: for a key after a failure, with the input modes
// changed, or for the interpreter that deletes the scratch file, with the picture painted.
struct SignalCase {
  const char* signal;  // as pkill takes it
  bool inKeyWait;
  int number;  // Linux's: the shell then reports 128 + number, as for the signal's default action
};

std::ostream& operator<<(std::ostream& out, const SignalCase& c) {
  return out << c.signal << (c.inKeyWait ? " in the key wait" : " while the interpreter runs");
}

class TerminalSignal : public TerminalRun, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsTheRun) {
  const std::string before = dir_.prefix() + "modes.before";
  const std::string after = dir_.prefix() + "modes.after";
  std::string run;
  if (GetParam().inKeyWait) {
    run = kestrel(dir_.prefix() + "missing/");
  } else {
    writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "O:\\", 1));
    const std::string interpreter = dir_.prefix() + "slow-interpreter";
    writeScript(interpreter, "#!/bin/sh\ntouch \"$0.started\"\nsleep 5\n");
    run = "cd " + shellQuoted(dir_.path()) + " && env RA=" + shellQuoted(dir_.prefix()) +
          " COMSPEC=" + shellQuoted(interpreter) + " " + KESTREL_BINARY;
  }
  TmuxPane pane("stty -g > " + before + "; " + run + "; status=$?; stty -g > " + after + "; (exit $status)");
  if (GetParam().inKeyWait) {
    ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
    ASSERT_TRUE(pane.waitForKeyWait());  // past the pause: the input modes changed
  } else {
    ASSERT_TRUE(pane.waitFor("Conversion complete..."));
    for (int tries = 0; tries < 200 && !testing::exists(dir_.prefix() + "slow-interpreter.started"); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(pane.cursor().substr(0, 6), "hidden");
  }
  const std::string shell = pane.display("#{pane_pid}");
  ASSERT_EQ(std::system(("pkill -" + std::string(GetParam().signal) + " -P " + shell + " -x kestrel").c_str()), 0);
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(readFile(after), readFile(before));
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
  EXPECT_EQ(pane.exitStatus(), std::to_string(128 + GetParam().number) + "\n");  // ended by the signal itself
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalSignal,
    ::testing::Values(SignalCase{"INT", true, 2}, SignalCase{"TERM", true, 15}, SignalCase{"HUP", true, 1},
                      SignalCase{"QUIT", true, 3}, SignalCase{"USR1", true, 10}, SignalCase{"USR2", true, 12},
                      SignalCase{"ALRM", true, 14}, SignalCase{"VTALRM", true, 26}, SignalCase{"PROF", true, 27},
                      SignalCase{"XCPU", true, 24}, SignalCase{"PWR", true, 30}, SignalCase{"SYS", true, 31},
                      SignalCase{"IO", true, 29}, SignalCase{"STKFLT", true, 16}, SignalCase{"TRAP", true, 5},
                      SignalCase{"ABRT", true, 6}, SignalCase{"34", true, 34},
                      SignalCase{"64", true, 64},  // the first and last real-time ones
                      // The faults, sent from outside here, end the program as a real fault would.
                      SignalCase{"SEGV", true, 11}, SignalCase{"BUS", true, 7}, SignalCase{"FPE", true, 8},
                      SignalCase{"ILL", true, 4}, SignalCase{"INT", false, 2}, SignalCase{"TERM", false, 15},
                      SignalCase{"HUP", false, 1}));

// Signals that the run was started with ignored (nohup's hangup, a script's trap '' ...) stay ignored
// through the run: the stand-in interpreter reads what its parent, the run, ignores while it waits.
TEST_F(TerminalRun, SignalsIgnoredAtTheStartStayIgnored) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "O:\\", 1));
  const std::string interpreter = dir_.prefix() + "interpreter";
  writeScript(interpreter, "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$PPID/status > \"$0.ignored\"\n");
  TmuxPane pane("trap '' HUP INT QUIT TERM USR1; cd " + shellQuoted(dir_.path()) + " && env RA=" +
                shellQuoted(dir_.prefix()) + " COMSPEC=" + shellQuoted(interpreter) + " " + KESTREL_BINARY);
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "0\n");
  const unsigned long ignored = std::stoul(readFile(interpreter + ".ignored"), nullptr, 16);
  for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1}) {
    EXPECT_NE(ignored & 1ul << (signalNumber - 1), 0u) << "signal " << signalNumber << " is no longer ignored";
  }
}

bool waitUntil(const std::function<bool()>& holds, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return holds();
}

// The file work never waits on a terminal whose output is stopped (Ctrl-S) just after the first write
// of the new control file (strace holds that write back a moment, to stop the output then): the control
// file is finished, and the picture follows whole when the output starts again.
TEST_F(TerminalRun, StoppedOutputDoesNotHoldTheControlFile) {
  if (!testing::exists("/usr/bin/strace")) {
    if (std::getenv("CI") != nullptr) FAIL() << "strace is missing on CI, which installs it";
    GTEST_SKIP() << "strace is not installed";
  }
  const std::string areas = numberedAreas(200);
  writeFile(dir_.prefix() + "FILES.RA", areas);
  TempDir reference;
  writeFile(reference.prefix() + "FILES.RA", areas);
  testing::runProgram(reference.path(), {{"RA", reference.prefix()}});
  const std::string control = dir_.prefix() + "FLSEARCH.CTL";
  TmuxPane pane("cd " + shellQuoted(dir_.path()) + " && env -u COMSPEC ASAN_OPTIONS=detect_leaks=0 RA=" +
                shellQuoted(dir_.prefix()) + " strace -f -o /dev/null -P " + shellQuoted(control) +
                " -e trace=write -e inject=write:delay_exit=1500000:when=1 " + KESTREL_BINARY);
  ASSERT_TRUE(waitUntil([&] { return testing::exists(control) && std::filesystem::file_size(control) > 0; }, 10000));
  pane.tmux("send-keys C-s");
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the write held back, and 2 s more
  EXPECT_EQ(readFile(control), readFile(reference.prefix() + "FLSEARCH.CTL")) << "the control file was held";
  EXPECT_FALSE(testing::exists(pane.statusFile())) << "the run did not wait for the stopped terminal at its end";
  pane.tmux("send-keys C-q");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "0\n");
  const auto rows = pane.picture();
  EXPECT_EQ(textAt(rows, 1, 1, BannerLines::kTitle[0].size()), BannerLines::kTitle[0]);
  EXPECT_EQ(textAt(rows, 10, 1, 11), "Area # 200 ");
  EXPECT_EQ(textAt(rows, 11, 17, 20), "Path : C:\\FILES\\200 ");
  EXPECT_EQ(textAt(rows, 13, 1, 22), "Conversion complete...");
  EXPECT_EQ(pane.cursor(), "visible 1 14");
}

// The terminal is written without waiting through a descriptor of the run's own: the one it shares
// with the shell keeps its flags (non-blocking there would make the shell's own reads fail).
TEST_F(TerminalRun, TheSharedTerminalDescriptorKeepsItsFlags) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "O:\\", 1));
  const std::string flags = dir_.prefix() + "flags";
  TmuxPane pane(kestrel(dir_.prefix()) + "; status=$?; grep flags /proc/$$/fdinfo/1 > " + shellQuoted(flags) +
                "; (exit $status)");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "0\n");
  const std::string line = readFile(flags);
  ASSERT_EQ(line.rfind("flags:", 0), 0u) << line;
  EXPECT_EQ(std::stoul(line.substr(6), nullptr, 8) & O_NONBLOCK, 0u) << line;
}

// An ending signal ends the run at once while the terminal's output is stopped: giving the terminal
// back never waits (what it cannot take then is dropped), and the signal then ends the program.
TEST_F(TerminalRun, EndingSignalEndsTheRunWhileOutputIsStopped) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "O:\\", 1));
  const std::string interpreter = dir_.prefix() + "slow-interpreter";
  writeScript(interpreter, "#!/bin/sh\ntouch \"$0.started\"\nsleep 20\n");
  // The shell's own word on the signal ("Terminated") would wait for the stopped terminal: it goes elsewhere.
  TmuxPane pane("exec 2>/dev/null; cd " + shellQuoted(dir_.path()) + " && env RA=" + shellQuoted(dir_.prefix()) +
                " COMSPEC=" + shellQuoted(interpreter) + " " + KESTREL_BINARY);
  ASSERT_TRUE(pane.waitFor("Conversion complete..."));
  ASSERT_TRUE(waitUntil([&] { return testing::exists(interpreter + ".started"); }, 5000));
  pane.tmux("send-keys C-s");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string shell = pane.display("#{pane_pid}");
  ASSERT_EQ(std::system(("pkill -TERM -P " + shell + " -x kestrel").c_str()), 0);
  EXPECT_TRUE(
      waitUntil([&] { return testing::exists(pane.statusFile()) && !readFile(pane.statusFile()).empty(); }, 3000))
      << "the signal did not end the run while the output was stopped";
  pane.tmux("send-keys C-q");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "143\n");  // ended by the signal itself
}

TEST_F(TerminalRun, RedirectedOutputTakesTheTextAndTheScreenOnlyTheClear) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "", 1));
  TmuxPane pane("echo left on the screen; " + kestrel(dir_.prefix()) + " > " + dir_.prefix() + "out.txt");
  ASSERT_TRUE(pane.waitForExit());
  const std::string output = readFile(dir_.prefix() + "out.txt");
  EXPECT_EQ(output.substr(0, BannerLines::kTitle[0].size()), BannerLines::kTitle[0]);
  EXPECT_NE(output.find("Conversion complete...\r\n"), std::string::npos);
  const std::string screen = pane.tmux("capture-pane -p");
  EXPECT_EQ(screen.find("left on the screen"), std::string::npos);  // the run cleared it
  EXPECT_EQ(screen.find("KESTREL"), std::string::npos);
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
}

// A read of FILES.RA that stalls (a slow share; here strace delays it by two seconds) shows the
// banner while it waits, not the old contents of the terminal.
TEST_F(TerminalRun, StalledReadShowsTheBannerWhileItWaits) {
  if (!testing::exists("/usr/bin/strace")) {
    if (std::getenv("CI") != nullptr) FAIL() << "strace is missing on CI, which installs it";
    GTEST_SKIP() << "strace is not installed";
  }
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "", 1));
  // The leak checker of a sanitizer build cannot work under strace's ptrace, so it is off here.
  TmuxPane pane("echo left on the screen; cd " + shellQuoted(dir_.path()) +
                " && env -u COMSPEC ASAN_OPTIONS=detect_leaks=0 RA=" + shellQuoted(dir_.prefix()) +
                " strace -f -o /dev/null -P " + shellQuoted(dir_.prefix() + "FILES.RA") + " -e trace=pread64 " +
                "-e inject=pread64:delay_enter=2000000 " + KESTREL_BINARY);
  ASSERT_TRUE(pane.waitFor("Converting files..."));
  EXPECT_FALSE(testing::exists(pane.statusFile())) << "the read did not stall";
  const std::string during = pane.tmux("capture-pane -p");
  EXPECT_NE(during.find(BannerLines::kTitle[0]), std::string::npos);
  EXPECT_EQ(during.find("left on the screen"), std::string::npos);
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "0\n");
}

// While the run waits for the interpreter, fg after Ctrl-Z paints the picture again at once, not only
// when the interpreter ends.
TEST_F(TerminalRun, ContinuedWhileTheInterpreterRunsRepaintsAtOnce) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("One", "", 1));
  const std::string done = dir_.prefix() + "interpreter-done";
  writeScript(dir_.prefix() + "slow-interpreter", "#!/bin/sh\nsleep 4\n: > " + shellQuoted(done) + "\n");
  TmuxPane pane("env PS1='ready> ' bash --norc --noprofile -i");
  ASSERT_TRUE(pane.waitFor("ready>"));
  pane.tmux("send-keys " +
            shellQuoted("cd " + shellQuoted(dir_.path()) +
                        " && COMSPEC=" + shellQuoted(dir_.prefix() + "slow-interpreter") +
                        " RA=" + shellQuoted(dir_.prefix()) + " " + KESTREL_BINARY) +
            " Enter");
  ASSERT_TRUE(pane.waitFor("Conversion complete..."));
  pane.tmux("send-keys C-z");
  ASSERT_TRUE(pane.waitFor("Stopped"));
  // The prompt is already there, so the sign that clear has run is a word that only its echo shows.
  pane.tmux("send-keys " + shellQuoted("clear; echo picture\"\"gone") + " Enter");
  ASSERT_TRUE(pane.waitFor("picturegone"));
  ASSERT_EQ(pane.tmux("capture-pane -p").find("Conversion complete..."), std::string::npos);
  pane.tmux("send-keys 'fg' Enter");
  ASSERT_TRUE(pane.waitFor("Conversion complete..."));
  EXPECT_FALSE(testing::exists(done)) << "painted only when the interpreter ended";
  EXPECT_NE(pane.tmux("capture-pane -p").find(BannerLines::kTitle[0]), std::string::npos);
}

// The key wait needs both ends at the terminal: with either redirected, a failed run ends at once.
struct RedirectCase {
  const char* name;
  const char* redirect;  // appended to the command line; "out.txt" stands in the run's directory
};

std::ostream& operator<<(std::ostream& out, const RedirectCase& c) { return out << c.name; }

class TerminalRedirect : public TerminalRun, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(TerminalRedirect, FailureReportDoesNotWaitForAKey) {
  TmuxPane pane(kestrel(dir_.prefix() + "missing/") + " " + GetParam().redirect);
  ASSERT_TRUE(pane.waitForExit()) << "the run waited for a key";
  EXPECT_EQ(pane.exitStatus(), "1\n");
  const std::string shown =
      pane.tmux("capture-pane -p") +
      (testing::exists(dir_.prefix() + "out.txt") ? readFile(dir_.prefix() + "out.txt") : std::string());
  EXPECT_NE(shown.find("Path not found in module KESTREL  at address 0007:0001"), std::string::npos);
  EXPECT_EQ(shown.find("Hit any key"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Redirects, TerminalRedirect,
                         ::testing::Values(RedirectCase{"InputFromNull", "< /dev/null"},
                                           RedirectCase{"OutputToAFile", "> out.txt"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrel
