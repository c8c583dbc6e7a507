#include "console/cell_display.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel {

void PrintTo(const CellArea& area, std::ostream* out) {
  *out << "rows " << area.top << "-" << area.bottom << ", columns " << area.left << "-" << area.right;
}
void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "'" << static_cast<char>(cell.character) << "' attribute " << static_cast<int>(cell.attribute);
}

namespace {

// A screen of cells that records every call and keeps what it shows, as a console or video memory
// would; its window may be of any size.
class RecordingScreen final : public CellScreen {
 public:
  struct Write {
    CellArea area;
    std::vector<Cell> cells;
  };

  explicit RecordingScreen(CellWindow window = {25, 80, 0, 0}) { resize(window); }

  void resize(CellWindow window) {
    window_ = window;
    shown_.assign(static_cast<std::size_t>(window.rows * window.columns), ScreenShadow::kUnknown);
  }

  CellWindow window() override { return window_; }
  void writeCells(CellArea area, const Cell* cells, std::size_t stride) override {
    ASSERT_GE(area.top, 1);
    ASSERT_GE(area.left, 1);
    ASSERT_LE(area.bottom, window_.rows);
    ASSERT_LE(area.right, window_.columns);
    Write write{area, {}};
    for (int row = area.top; row <= area.bottom; ++row) {
      const Cell* from = cells + static_cast<std::size_t>(row - area.top) * stride;
      for (int column = area.left; column <= area.right; ++column) {
        write.cells.push_back(*from);
        at(row, column) = *from++;
      }
    }
    writes.push_back(std::move(write));
  }
  void placeCursor(int row, int column) override { cursor = {row, column}; }
  void showCursor(bool visible) override { cursorVisible.push_back(visible); }
  void bell() override { ++bells; }

  Cell& at(int row, int column) { return shown_[static_cast<std::size_t>((row - 1) * window_.columns + column - 1)]; }
  // The cells written since the last call, all rectangles together.
  std::size_t takeCellsWritten() {
    std::size_t cells = 0;
    for (const Write& write : writes) cells += write.cells.size();
    writes.clear();
    return cells;
  }

  std::vector<Write> writes;
  std::pair<int, int> cursor{0, 0};
  std::vector<bool> cursorVisible;
  int bells = 0;

 private:
  CellWindow window_;
  std::vector<Cell> shown_;
};

// The window shows model rows first+1 on, from its top left; the cursor is in place.
void expectShows(RecordingScreen& screen, const ScreenModel& model, int rows, int first = 0) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      ASSERT_EQ(screen.at(row, column), model.at(row + first, column)) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(screen.cursor, std::make_pair(model.cursorRow() - first, model.cursorColumn()));
}

// The banner as the run writes it: a clear and eight lines.
void paintBanner(ScreenModel& model) {
  model.clear();
  model.setColour(2, 0);
  for (const char* line : {"KESTREL v1.00 : title", "                second", "                third", ""}) {
    model.write(line);
    model.lineEnd();
  }
  model.setColour(14, 0);
  model.moveTo(8, 1);
  model.write("Converting files...");
  model.lineEnd();
}

TEST(CellDisplay, HidesTheCursorWhileOpenAndShowsItAgainAtTheEnd) {
  RecordingScreen screen;
  {
    CellDisplay display(screen);
    EXPECT_EQ(screen.cursorVisible, std::vector<bool>{false});
  }
  EXPECT_EQ(screen.cursorVisible, (std::vector<bool>{false, true}));
}

TEST(CellDisplay, FirstFrameBlanksTheWindowThenWritesTheChangedRectangle) {
  RecordingScreen screen;
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  display.show(model, model.takeBells());
  // The clear: the whole window blank in light grey on black, in one write.
  ASSERT_EQ(screen.writes.size(), 2u);
  EXPECT_EQ(screen.writes[0].area, (CellArea{1, 1, 25, 80}));
  EXPECT_EQ(screen.writes[0].cells, std::vector<Cell>(25 * 80, Cell{' ', 0x07}));
  // Then the one rectangle that holds the text: rows 1 to 8, as wide as the longest line.
  EXPECT_EQ(screen.writes.back().area, (CellArea{1, 1, 8, 22}));
  expectShows(screen, model, 25);
}

TEST(CellDisplay, StatusBlockUpdateWritesOnlyItsCells) {
  RecordingScreen screen;
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  display.show(model, model.takeBells());
  screen.writes.clear();

  model.moveTo(10, 24);
  model.setColour(12, 0);
  model.write("Games");
  model.moveTo(11, 24);
  model.write("C:\\GAMES");
  model.moveTo(12, 1);
  display.show(model, model.takeBells());
  ASSERT_EQ(screen.writes.size(), 1u);
  EXPECT_EQ(screen.writes[0].area, (CellArea{10, 24, 11, 31}));
  expectShows(screen, model, 25);

  display.show(model, model.takeBells());  // nothing changed: nothing written, the cursor stays
  EXPECT_EQ(screen.writes.size(), 1u);
}

// A cell that keeps its character and takes another colour is a change like any other.
TEST(CellDisplay, ACellWhoseColourAloneChangesIsWritten) {
  RecordingScreen screen;
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  model.moveTo(10, 70);
  model.setColour(12, 0);
  model.write("5");
  display.show(model, model.takeBells());
  screen.writes.clear();
  model.moveTo(10, 70);
  model.setColour(14, 0);
  model.write("5");
  display.show(model, model.takeBells());
  ASSERT_EQ(screen.writes.size(), 1u);
  EXPECT_EQ(screen.writes[0].area, (CellArea{10, 70, 10, 70}));
  EXPECT_EQ(screen.at(10, 70), (Cell{'5', 0x0E}));
}

TEST(CellDisplay, ClearBlanksAWindowLargerThanThePictureWhichStandsAtItsTopLeft) {
  RecordingScreen screen({30, 100, 0, 0});
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  display.show(model, model.takeBells());
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 100; ++column) {
      const Cell expected = row <= 25 && column <= 80 ? model.at(row, column) : Cell{' ', 0x07};
      ASSERT_EQ(screen.at(row, column), expected) << "row " << row << " column " << column;
    }
  }
  // A clear later in the run (a form feed in a name) blanks the window again, in the clear's colours.
  model.setColour(13, 0);
  model.write("\x0c");
  display.show(model, model.takeBells());
  EXPECT_EQ(screen.at(30, 100), (Cell{' ', 0x0D}));
  EXPECT_EQ(screen.at(1, 1), (Cell{' ', 0x0D}));
}

TEST(CellDisplay, ShortWindowShowsTheRowsUpToTheCursor) {
  RecordingScreen screen({10, 80, 0, 0});
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  model.moveTo(10, 1);
  model.write("Area # 1");
  model.moveTo(13, 1);
  display.show(model, model.takeBells());
  expectShows(screen, model, 10, 3);  // model rows 4 to 13
  EXPECT_EQ(screen.cursor, std::make_pair(10, 1));

  // The cursor moves up into the window's view again: the window shows rows 1 to 10, and only the
  // cells that differ from what it showed are written (the shadow is kept by the window's own cells).
  model.moveTo(9, 1);
  screen.takeCellsWritten();
  display.show(model, model.takeBells());
  expectShows(screen, model, 10);
  EXPECT_LT(screen.takeCellsWritten(), 800u);
}

TEST(CellDisplay, ResizedOrMovedWindowIsPaintedWhole) {
  RecordingScreen screen;
  CellDisplay display(screen);
  ScreenModel model;
  paintBanner(model);
  display.show(model, model.takeBells());
  screen.takeCellsWritten();

  screen.resize({25, 80, 40, 0});  // scrolled down its buffer: other cells stand there
  display.show(model, model.takeBells());
  EXPECT_EQ(screen.takeCellsWritten(), 2000u);
  expectShows(screen, model, 25);

  screen.resize({25, 60, 40, 0});  // narrower: the picture is cut at the window's edge
  display.show(model, model.takeBells());
  EXPECT_EQ(screen.takeCellsWritten(), 25u * 60u);
}

TEST(CellDisplay, SoundsTheBellsOnce) {
  RecordingScreen screen;
  CellDisplay display(screen);
  ScreenModel model;
  model.write("\a\a");
  display.show(model, model.takeBells());
  display.show(model, model.takeBells());
  EXPECT_EQ(screen.bells, 1);
}

}  // namespace
}  // namespace kestrel
