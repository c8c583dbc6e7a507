// The Windows programs' painted picture, in a real terminal: Wine's console keeps the cells that the
// program writes through the console API and shows them in a tmux pane of 80 x 25, which is read back
// as the Linux program's picture is. Each program runs under its own Wine launcher.
#include <filesystem>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::shellQuoted;
using testing::TempDir;
using testing::textAt;
using testing::TmuxPane;
using testing::writeFile;

using Program = testing::EmulatedProgram;

class WindowsPicture : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    if (!testing::tmuxAvailable()) {
      if (std::getenv("CI") != nullptr) FAIL() << "tmux is missing on CI, which installs it";
      GTEST_SKIP() << "tmux is not installed";
    }
  }
  // The program in the pane, with RA as a Windows path (this machine's root is Z: under Wine).
  std::string kestrel(const std::string& ra) const {
    std::string command = "cd " + shellQuoted(dir_.path()) +
                          " && env -u COMSPEC WINEPREFIX=" KESTREL_WINE_PREFIX
                          " WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d ";
    if (!ra.empty()) {
      std::string windows = "Z:" + ra;
      for (char& c : windows) c = c == '/' ? '\\' : c;
      command += "RA=" + shellQuoted(windows) + " ";
    }
    return command + GetParam().emulator + " " + GetParam().program;
  }
  TempDir dir_;
};

TEST_P(WindowsPicture, PaintsTheScreenPictureAndGivesTheCursorBack) {
  writeFile(dir_.prefix() + "FILES.RA", areaRecord("A long name for area one", "C:\\LONG\\PATH\\OF\\AREA\\ONE\\", 255) +
                                            areaRecord("Box \xB3 \x01 \xDB \x82", "C:\\TWO\\", 5));
  TmuxPane pane(kestrel(dir_.prefix()));
  ASSERT_TRUE(pane.waitForExit());
  const auto rows = pane.picture();
  testing::expectConversionPicture(rows, 11, 6);

  // The last area's status block, its data bytes shown as their code page 437 glyphs.
  EXPECT_EQ(textAt(rows, 10, 1, 9), "Area # 2 ");
  EXPECT_EQ(textAt(rows, 10, 17, 53), "Name : Box_\u2502_\u263A_\u2588_\u00E9" + std::string(25, ' ') + "Security :");
  EXPECT_EQ(textAt(rows, 10, 60, 21), "Security : 5         ");
  EXPECT_EQ(textAt(rows, 11, 17, 48), "Path : C:\\TWO" + std::string(35, ' '));
  EXPECT_EQ(pane.cursor(), "visible 1 14");
  EXPECT_EQ(pane.exitStatus(), "0\n");
}

TEST_P(WindowsPicture, AdviceStandsInLightRedOnRows8And9) {
  TmuxPane pane(kestrel(""));
  ASSERT_TRUE(pane.waitForExit());
  testing::expectAdvicePicture(pane.picture());
  EXPECT_EQ(pane.cursor(), "visible 1 10");
  EXPECT_EQ(pane.exitStatus(), "2\n");
}

// The failure pause: the cursor hidden while it waits, one key ends it, and the cursor comes back.
TEST_P(WindowsPicture, FailureReportWaitsForAKeyWithTheCursorHidden) {
  TmuxPane pane(kestrel(dir_.prefix() + "missing/"));
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  // Past the 250 ms pause that discards keys, with room for a busy machine: a key sent inside it is
  // discarded, and the run would wait on.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto rows = pane.picture();
  const std::string report = "Path not found in module KESTREL  at address 0007:0001";
  EXPECT_EQ(textAt(rows, 10, 1, report.size()), report);
  EXPECT_EQ(textAt(rows, 12, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(pane.cursor(), "hidden 32 12");
  EXPECT_FALSE(testing::exists(pane.statusFile()) && !testing::readFile(pane.statusFile()).empty());
  pane.tmux("send-keys q");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_EQ(pane.exitStatus(), "1\n");
  EXPECT_EQ(pane.cursor(), "visible 1 13");
}

// Ctrl+C in the key wait ends the program through the console's handler, which gives the cursor back
// first. (The console's input mode lives inside Wine's console, where the test cannot read it; what it
// checks is the cursor, and that the run was ended by the event rather than by a key.)
TEST_P(WindowsPicture, CtrlCInTheKeyWaitGivesTheCursorBack) {
  TmuxPane pane(kestrel(dir_.prefix() + "missing/"));
  ASSERT_TRUE(pane.waitFor("Hit any key to return to system"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(pane.cursor().substr(0, 6), "hidden");
  pane.tmux("send-keys C-c");
  ASSERT_TRUE(pane.waitForExit());
  EXPECT_NE(pane.exitStatus(), "1\n");  // not the end of a wait that a key answered
  EXPECT_EQ(pane.cursor().substr(0, 7), "visible");
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsPicture,
                         ::testing::Values(Program{"Windows64", KESTREL_WINE, KESTREL_WINDOWS_PROGRAM},
                                           Program{"Windows32", KESTREL_WINE32, KESTREL_WINDOWS_PROGRAM32}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kestrel
