/*
 * Drives a fresh ScreenModel in each test through cursor moves, writes, line ends and colours,
 * then reads the cells, the cursor and the change marks back. Rows count from 1 to 25 and columns
 * from 1 to 80. The tests fix that rows 1 to 24 scroll while row 25 stays put, and that a cell's
 * attribute is the foreground plus 16 times the background.
 */
#include "console/screen_model.h"

#include <string>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// Both ends are included, so from 1 to 5 gives five characters. The cell's byte is cast back to
// char so that it compares with ordinary string text.
std::string rowText(const ScreenModel& screen, int row, int from = 1, int to = 80) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(screen.at(row, column).character);
  return text;
}

// The title doubles as the test's name in the suite below, so it must be unique and hold only
// letters, digits and underscores.
struct CursorCase {
  const char* title;
  int row, column;  // where the cursor starts
  std::string bytes;
  int expectedRow, expectedColumn;
};

std::ostream& operator<<(std::ostream& out, const CursorCase& c) { return out << c.title; }

class ControlByte : public ::testing::TestWithParam<CursorCase> {};

TEST_P(ControlByte, MovesTheCursorAndPaintsNothing) {
  ScreenModel screen;
  screen.moveTo(GetParam().row, GetParam().column);
  screen.write(GetParam().bytes);
  EXPECT_EQ(screen.cursorRow(), GetParam().expectedRow);
  EXPECT_EQ(screen.cursorColumn(), GetParam().expectedColumn);
  // All 25 rows are checked, so a control byte that left a glyph anywhere, not just at the cursor,
  // fails here.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(screen, row), std::string(80, ' ')) << row;
}

// Tab stops stand at 1, 9, 17 and so on up to 73. From column 8 the next is 9, while from 9 itself
// it is 17; from 75 it would be 81, past the row's end, so the cursor goes to row 4, column 1.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ControlByte,
    ::testing::Values(CursorCase{"TabFromColumn1", 3, 1, "\t", 3, 9},
                      CursorCase{"TabFromColumn8", 3, 8, "\t", 3, 9},  // to the next 1 + 8k
                      CursorCase{"TabFromColumn9", 3, 9, "\t", 3, 17},
                      CursorCase{"TabPastTheLastStopEndsTheLine", 3, 75, "\t", 4, 1},
                      CursorCase{"LineFeed", 5, 30, "\n", 6, 1},
                      CursorCase{"CarriageReturnAlsoEndsTheLine", 5, 30, "\r", 6, 1},
                      CursorCase{"CrLfIsTwoLineEnds", 5, 30, "\r\n", 7, 1}, CursorCase{"Home", 12, 40, "\x0B", 1, 1},
                      CursorCase{"Right", 4, 4, "\x1C", 4, 5}, CursorCase{"RightStopsAtColumn80", 4, 80, "\x1C", 4, 80},
                      CursorCase{"Left", 4, 4, "\x1D", 4, 3}, CursorCase{"LeftStopsAtColumn1", 4, 1, "\x1D", 4, 1},
                      CursorCase{"Up", 4, 4, "\x1E", 3, 4}, CursorCase{"UpStopsAtRow1", 1, 4, "\x1E", 1, 4},
                      CursorCase{"Down", 4, 4, "\x1F", 5, 4}, CursorCase{"DownStopsAtRow25", 25, 4, "\x1F", 25, 4},
                      CursorCase{"Bell", 4, 4, "\x07", 4, 4}),
    [](const ::testing::TestParamInfo<CursorCase>& param) { return std::string(param.param.title); });

TEST(ScreenModel, EveryOtherByteShowsAsItsGlyph) {
  ScreenModel screen;
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    const bool acts = byte == 0x07 || byte == 0x09 || byte == 0x0A || byte == 0x0B || byte == 0x0C || byte == 0x0D ||
                      (byte >= 0x1C && byte <= 0x1F);
    if (!acts) all += static_cast<char>(byte);
  }
  screen.write(all);  // 246 bytes: rows 1-3 and part of row 4
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Index 80 is row 2, column 1, and the last index, 245, is row 4, column 6.
    const Cell cell = screen.at(static_cast<int>(i / 80) + 1, static_cast<int>(i % 80) + 1);
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(all[i])) << i;
  }
}

// Taking the bells also resets the count, so a second take with no new bell gives 0.
TEST(ScreenModel, BellIsCountedOnceTaken) {
  ScreenModel screen;
  screen.write("\a\a");
  EXPECT_EQ(screen.takeBells(), 2u);
  EXPECT_EQ(screen.takeBells(), 0u);
}

TEST(ScreenModel, LineEndOnRow24ScrollsRows1To24Only) {
  ScreenModel screen;
  for (int row = 1; row <= 25; ++row) {
    screen.moveTo(row, 1);
    screen.write("row " + std::to_string(row));
  }
  // Starting from column 10 shows that the line end also returns the cursor to column 1.
  screen.moveTo(24, 10);
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(rowText(screen, 1, 1, 5), "row 2");
  EXPECT_EQ(rowText(screen, 23, 1, 6), "row 24");
  EXPECT_EQ(rowText(screen, 24), std::string(80, ' '));
  EXPECT_EQ(rowText(screen, 25, 1, 6), "row 25");  // never scrolls
}

TEST(ScreenModel, LineEndOnRow25StaysOnRow25) {
  ScreenModel screen;
  screen.moveTo(1, 1);
  screen.write("top");
  screen.moveTo(25, 40);
  screen.lineEnd();
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(rowText(screen, 1, 1, 3), "top");
}

TEST(ScreenModel, WritingColumn80WrapsToTheNextRow) {
  ScreenModel screen;
  screen.moveTo(2, 79);
  screen.write("abc");
  EXPECT_EQ(rowText(screen, 2, 79, 80), "ab");
  EXPECT_EQ(rowText(screen, 3, 1, 1), "c");
}

TEST(ScreenModel, ClearBlanksInTheCurrentColoursAndHomes) {
  ScreenModel screen;
  EXPECT_EQ(screen.at(1, 1).attribute, 0x07);  // light grey on black before any colour is set
  screen.moveTo(5, 5);
  screen.write("x");
  screen.setColour(14, 1);
  // The clear must repaint cells written earlier in 0x07, row 25 included, with 14 + 1 * 16 = 30.
  screen.clear();
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.at(5, 5), (Cell{' ', 14 + 16}));
  EXPECT_EQ(screen.at(25, 80), (Cell{' ', 14 + 16}));
  EXPECT_EQ(screen.clearAttribute(), 14 + 16);
}

TEST(ScreenModel, EraseToEndOfLineBlanksTheRestOfTheRowOnly) {
  ScreenModel screen;
  for (int row = 9; row <= 11; ++row) {
    screen.moveTo(row, 1);
    screen.write(std::string(80, 'x'));
  }
  screen.moveTo(10, 72);
  screen.setColour(12, 0);
  screen.eraseToEndOfLine();
  EXPECT_EQ(screen.cursorColumn(), 72);
  // The cell under the cursor is erased too: columns 72 to 80 are nine blanks, and 71 characters
  // stay.
  EXPECT_EQ(rowText(screen, 10), std::string(71, 'x') + std::string(9, ' '));
  EXPECT_EQ(screen.at(10, 80).attribute, 12);
  EXPECT_EQ(rowText(screen, 9), std::string(80, 'x'));
  EXPECT_EQ(rowText(screen, 11), std::string(80, 'x'));
}

// An erase that finds the same blanks there already changes nothing a display must look at again;
// blanks of another colour are a change.
TEST(ScreenModel, EraseOverTheSameBlanksIsNoChange) {
  ScreenModel screen;
  screen.moveTo(10, 72);
  screen.setColour(12, 0);
  // These cells were blank already, but in 0x07; turning them to attribute 12 is what raises the
  // row's change value.
  screen.eraseToEndOfLine();
  const std::uint32_t erased = screen.rowChange(10);
  EXPECT_GT(erased, 0u);
  screen.eraseToEndOfLine();
  EXPECT_EQ(screen.rowChange(10), erased);
  // Columns 72 to 80 already hold blanks of attribute 12, so column 71 alone must be enough to
  // raise the value.
  screen.moveTo(10, 71);
  screen.eraseToEndOfLine();  // one cell more, still light grey
  EXPECT_GT(screen.rowChange(10), erased);
}

TEST(ScreenModel, SetColourAppliesOnlyToWhatFollows) {
  ScreenModel screen;
  screen.setColour(2, 0);
  screen.write("g");
  screen.setColour(12, 0);
  screen.write("r");
  EXPECT_EQ(screen.at(1, 1).attribute, 2);
  EXPECT_EQ(screen.at(1, 2).attribute, 12);
}

// The label takes columns 17 to 23, so the 40-character field fills 24 to 63 and its padding wipes
// a longer earlier name. The security label, written later at column 60, covers the field's last
// four columns; that leaves 31 blanks after "Short", in columns 29 to 59.
TEST(ScreenModel, StatusBlockFieldsOverwriteTheLastAreaAndSecurityCoversTheNameField) {
  ScreenModel screen;
  const auto showName = [&](const std::string& field) {
    screen.moveTo(10, 17);
    screen.write("Name : ");
    screen.write(field);
    screen.lineEnd();
    screen.moveTo(10, 60);
    screen.write("Security :");
    screen.write(" 10");
    screen.lineEnd();
  };
  showName(std::string("A_much_longer_name_of_30_chars") + std::string(10, ' '));
  showName(std::string("Short") + std::string(35, ' '));
  EXPECT_EQ(rowText(screen, 10, 17, 80), "Name : Short" + std::string(31, ' ') + "Security : 10" + std::string(8, ' '));
}

}  // namespace
}  // namespace kestrel
