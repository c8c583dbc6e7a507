// The one shadow both displays paint by: which rows a frame must look at, where the view stands on a
// device with fewer rows than the screen, and where the device's cursor goes.
#include "console/screen_shadow.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The rows the shadow tells to paint for a frame of `model`, each once.
std::vector<int> rowsToPaint(ScreenShadow& shadow, const ScreenModel& model) {
  std::vector<int> rows;
  shadow.takeChanges(model, [&](int row, int, int) {
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  });
  return rows;
}

TEST(ScreenShadow, AFramePaintsOnlyTheCellsThatChanged) {
  ScreenModel model;
  ScreenShadow shadow;
  model.clear();
  EXPECT_TRUE(shadow.begin(model));                 // the clear, answered once: the device clears whole
  EXPECT_TRUE(rowsToPaint(shadow, model).empty());  // and then shows the blank model
  EXPECT_FALSE(shadow.begin(model));
  EXPECT_TRUE(rowsToPaint(shadow, model).empty());  // nothing changed since
  model.moveTo(10, 1);
  model.write("Area #");
  model.moveTo(11, 17);
  model.write("Path : ");
  EXPECT_FALSE(shadow.begin(model));
  std::vector<std::array<int, 3>> runs;
  shadow.takeChanges(model, [&](int row, int left, int right) { runs.push_back({row, left, right}); });
  // The blanks of "Area #" and "Path : " stand as the cleared screen has them: only the rest is painted.
  EXPECT_EQ(runs, (std::vector<std::array<int, 3>>{{10, 1, 4}, {10, 6, 6}, {11, 17, 20}, {11, 22, 22}}));
  EXPECT_TRUE(rowsToPaint(shadow, model).empty());  // taken as shown
  shadow.forget();                                  // another wrote to the device: every row again
  EXPECT_FALSE(shadow.begin(model));
  EXPECT_EQ(rowsToPaint(shadow, model).size(), 25u);
}

TEST(ScreenShadow, AShortDeviceShowsTheRowsUpToTheCursor) {
  ScreenModel model;
  ScreenShadow shadow;
  shadow.setSize(10, 40);
  model.clear();
  model.moveTo(13, 5);
  (void)shadow.begin(model);
  EXPECT_EQ(shadow.first(), 3);  // rows 4 to 13 in view
  int row = 0;
  int column = 0;
  ASSERT_TRUE(shadow.cursorInView(model, row, column));
  EXPECT_EQ(row, 10);
  EXPECT_EQ(column, 5);
  model.moveTo(13, 60);  // past the device's 40 columns
  (void)shadow.begin(model);
  EXPECT_FALSE(shadow.cursorInView(model, row, column));
  model.moveTo(4, 1);
  (void)shadow.begin(model);
  EXPECT_EQ(shadow.first(), 0);
}

}  // namespace
}  // namespace kestrel
