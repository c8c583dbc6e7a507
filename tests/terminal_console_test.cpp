#include "console/terminal_console.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// A display that keeps a copy of each frame it is asked to show.
class FrameDisplay final : public Display {
 public:
  bool show(const ScreenModel& model, unsigned) override {
    frames.push_back(model);
    return true;
  }
  bool pictureLost() const override { return lostPicture; }

  std::vector<ScreenModel> frames;
  bool lostPicture = false;
};

std::string rowText(const ScreenModel& model, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(model.at(row, column).character);
  return text;
}

// Time that passes only when a test says so.
class FakeClock final : public FrameClock {
 public:
  std::uint64_t milliseconds() override { return now; }
  std::uint64_t now = 1000;
};

class TerminalConsoleFrames : public ::testing::Test {
 protected:
  void waitAFrame() { clock_.now += TerminalConsole::kFrameInterval + 5; }

  FrameDisplay display_;
  FakeClock clock_;
  std::array<char, 64> text_{};
  TerminalConsole console_{display_, clock_, nullptr, text_};
};

TEST_F(TerminalConsoleFrames, TheFirstFrameIsPaintedAtOnce) {
  console_.clear();
  console_.writeLine("KESTREL v1.00");
  console_.frameDone();
  ASSERT_EQ(display_.frames.size(), 1u);
  EXPECT_EQ(rowText(display_.frames[0], 1, 1, 7), "KESTREL");
}

// However long a status block takes to write, no frame shows half of it: frames come only where the
// run says the picture is whole.
TEST_F(TerminalConsoleFrames, NoFrameIsPaintedInsideAStatusBlock) {
  console_.frameDone();  // nothing changed: nothing painted
  EXPECT_TRUE(display_.frames.empty());
  for (const char* area : {"Area # 48 ", "Area # 49 "}) {
    waitAFrame();
    console_.moveTo(10, 1);
    console_.writeLine(area);
    waitAFrame();
    console_.moveTo(10, 17);
    console_.writeLine("Name : the same area");
    console_.frameDone();
  }
  ASSERT_EQ(display_.frames.size(), 2u);
  EXPECT_EQ(rowText(display_.frames[1], 10, 1, 9), "Area # 49");
}

// A run of many areas calls frameDone after each: the screen gets a frame every 40 ms at most.
TEST_F(TerminalConsoleFrames, FramesAreAtMost25ASecond) {
  for (int area = 1; area <= 100; ++area) {
    console_.moveTo(10, 1);
    console_.writeLine("Area # " + std::to_string(area));
    console_.frameDone();
    clock_.now += 4;  // 100 areas in 400 ms
  }
  EXPECT_EQ(display_.frames.size(), 10u);
  EXPECT_EQ(rowText(display_.frames.back(), 10, 1, 9), "Area # 91");
}

TEST_F(TerminalConsoleFrames, BeforeAStepThatMayBlockThePendingPictureIsPainted) {
  console_.writeLine("Converting files...");
  console_.frameDone();
  console_.writeLine("Area # 1 ");
  console_.paintPending();  // at once, whatever the frame rate
  ASSERT_EQ(display_.frames.size(), 2u);
  EXPECT_EQ(rowText(display_.frames[1], 2, 1, 8), "Area # 1");
  console_.paintPending();  // nothing new: nothing painted
  EXPECT_EQ(display_.frames.size(), 2u);
  display_.lostPicture = true;  // continued after a stop, or resized: painted anew
  console_.paintPending();
  EXPECT_EQ(display_.frames.size(), 3u);
}

}  // namespace
}  // namespace kestrel
