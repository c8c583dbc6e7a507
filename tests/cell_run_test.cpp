#include "console/cell_run.h"

#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct RunCase {
  const char* title;
  std::string text;
  std::size_t stored;  // the bytes stored as cells before the run ends
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.title; }

class CellRun : public ::testing::TestWithParam<RunCase> {};

// The run ends at the end of the text or at its first byte below 20h; every byte before that is its
// own cell in the attribute, and no cell past it is touched.
TEST_P(CellRun, StoresTheBytesUpToTheFirstControlByte) {
  const RunCase& c = GetParam();
  std::array<Cell, 12> cells;
  cells.fill(Cell{'#', 0x01});
  const char* const ended = storeCellRun(cells.data(), c.text.data(), c.text.data() + c.text.size(), 0x4E);
  EXPECT_EQ(ended - c.text.data(), static_cast<std::ptrdiff_t>(c.stored));
  for (std::size_t at = 0; at < cells.size(); ++at) {
    const Cell expected = at < c.stored ? Cell{static_cast<std::uint8_t>(c.text[at]), 0x4E} : Cell{'#', 0x01};
    EXPECT_EQ(cells[at], expected) << "cell " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, CellRun,
                         ::testing::Values(RunCase{"Empty", "", 0}, RunCase{"Plain", "Area #", 6},
                                           RunCase{"HighBytesAreGlyphs", "\x20\x7F\x80\xB0\xFF", 5},
                                           RunCase{"EndsAtABell",
                                                   "ab\x07"
                                                   "cd",
                                                   2},
                                           RunCase{"EndsAtAControlByteThatDoesNotAct", "\x01xy", 0},
                                           RunCase{"EndsAtTheLastByteBelowTheBlank", "ten bytes\x1F", 9}));

// A fill stores its cell exactly `count` times, both bytes of it, and none past them.
TEST(CellRunFill, StoresTheCellCountTimes) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{11}}) {
    SCOPED_TRACE(count);
    std::array<Cell, 12> cells;
    cells.fill(Cell{'#', 0x01});
    fillCellRun(cells.data(), count, Cell{0xB0, 0x4E});
    for (std::size_t at = 0; at < cells.size(); ++at) {
      const Cell expected = at < count ? Cell{0xB0, 0x4E} : Cell{'#', 0x01};
      EXPECT_EQ(cells[at], expected) << "cell " << at;
    }
  }
}

// The first other cell is found wherever it stands, the character or the attribute alone telling it,
// and a run of the same cells, or none, ends at its end.
TEST(CellRunFind, FindsTheFirstOtherCell) {
  const Cell blank{' ', 0x0C};
  for (std::size_t at = 0; at <= 12; ++at) {
    for (const Cell other : {Cell{'x', 0x0C}, Cell{' ', 0x07}}) {
      SCOPED_TRACE(at);
      std::array<Cell, 12> cells;
      cells.fill(blank);
      if (at < cells.size()) cells[at] = other;
      EXPECT_EQ(findOtherCell(cells.data(), cells.data() + cells.size(), blank), cells.data() + at);
      EXPECT_EQ(findOtherCell(cells.data() + 3, cells.data() + 3, Cell{'x', 0x0C}), cells.data() + 3);
    }
  }
}

TEST(CellRunFind, FindsTheFirstDifferenceBetweenTwoRuns) {
  for (std::size_t at = 0; at <= 12; ++at) {
    SCOPED_TRACE(at);
    std::array<Cell, 12> cells;
    std::array<Cell, 12> others;
    for (std::size_t i = 0; i < cells.size(); ++i)
      cells[i] = others[i] = Cell{static_cast<std::uint8_t>('a' + i), 0x0E};
    if (at < cells.size()) others[at].attribute = 0x0F;
    if (at + 2 < cells.size()) others[at + 2].character = '#';  // a later difference is not the first
    EXPECT_EQ(firstDifference(cells.data(), cells.data() + cells.size(), others.data()), cells.data() + at);
  }
  const Cell one{'a', 0x07};
  EXPECT_EQ(firstDifference(&one, &one, &one), &one);
}

}  // namespace
}  // namespace kestrel
