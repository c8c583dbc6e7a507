#include "console/renderer.h"

#include <ostream>

#include <gtest/gtest.h>

#include "vt_screen.h"

namespace kestrel {
namespace {

using testing::VtScreen;

// What the terminal shows must be what the model holds, cell for cell, and the cursor with it.
void expectTerminalShowsModel(const VtScreen& terminal, const ScreenModel& model, int rows = 25, int columns = 80) {
  EXPECT_EQ(terminal.problems(), "");
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      Cell expected = model.at(row, column);
      if (expected.character == 0) expected.character = ' ';  // 00 shows as a blank
      ASSERT_EQ(terminal.at(row, column), expected) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(terminal.cursorRow(), model.cursorRow());
  EXPECT_EQ(terminal.cursorColumn(), model.cursorColumn());
}

// The bytes of one frame.
std::string frame(ScreenModel& model, Renderer& renderer) {
  std::string out;
  renderer.render(model, model.takeBells(), out);
  return out;
}

TEST(Renderer, FirstClearIsOneEraseInTheClearColours) {
  ScreenModel model;
  Renderer renderer;
  std::string out;
  model.clear();
  renderer.render(model, model.takeBells(), out);
  EXPECT_EQ(out, "\x1b[0;37;40m\x1b[2J\x1b[H");
}

TEST(Renderer, SendsOnlyTheCellsThatChanged) {
  ScreenModel model;
  Renderer renderer;
  model.clear();
  frame(model, renderer);
  model.moveTo(10, 24);
  model.setColour(12, 0);
  model.write("Games");
  EXPECT_EQ(frame(model, renderer), "\x1b[10;24H\x1b[91mGames");
  model.moveTo(10, 24);
  model.write("Gamma");                                // two cells differ
  EXPECT_EQ(frame(model, renderer), "\x1b[10;27Hma");  // and the cursor is where the model has it
  EXPECT_EQ(frame(model, renderer), "");
}

// The status block rewritten with a security level of another colour but the same digits: the
// renderer sends the colour and the glyph again, and the terminal shows them.
TEST(Renderer, ACellWhoseColourAloneChangesIsSent) {
  ScreenModel model;
  Renderer renderer;
  model.clear();
  model.moveTo(10, 70);
  model.setColour(12, 0);
  model.write("5");
  frame(model, renderer);
  model.moveTo(10, 70);
  model.setColour(14, 0);
  model.write("5");
  EXPECT_EQ(frame(model, renderer), "\x1b[10;70H\x1b[93m5");
}

// The cursor is put on the terminal's last row as on any other, where the report's last line leaves it.
TEST(Renderer, CursorGoesToTheLastRowToo) {
  ScreenModel model;
  Renderer renderer;
  model.clear();
  frame(model, renderer);
  model.moveTo(25, 1);
  EXPECT_EQ(frame(model, renderer), "\x1b[25;1H");
  // A terminal of 10 rows shows rows 4 to 13 with the cursor on 13: its own last row.
  Renderer shortTerminal;
  shortTerminal.setTerminalSize(10, 80);
  model.moveTo(13, 5);
  const std::string out = frame(model, shortTerminal);
  EXPECT_EQ(out.substr(out.size() - 7), "\x1b[10;5H");
}

struct ColourCase {
  int foreground, background;
  const char* sgr;  // what changes from light grey on black
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
  return out << "colour " << c.foreground << " on " << c.background;
}

class RendererColour : public ::testing::TestWithParam<ColourCase> {};

// The IBM PC's order is not ANSI's: blue and red, cyan and brown trade places.
TEST_P(RendererColour, MapsTheIbmColourToItsSgrCode) {
  ScreenModel model;
  Renderer renderer;
  model.clear();
  frame(model, renderer);
  model.setColour(GetParam().foreground, GetParam().background);
  model.write("x");
  EXPECT_EQ(frame(model, renderer), std::string("\x1b[") + GetParam().sgr + "mx");
}

INSTANTIATE_TEST_SUITE_P(Colours, RendererColour,
                         ::testing::Values(ColourCase{1, 0, "34"}, ColourCase{3, 0, "36"}, ColourCase{4, 0, "31"},
                                           ColourCase{6, 0, "33"}, ColourCase{8, 0, "90"}, ColourCase{11, 0, "96"},
                                           ColourCase{12, 0, "91"}, ColourCase{13, 0, "95"}, ColourCase{14, 0, "93"},
                                           ColourCase{15, 0, "97"}, ColourCase{7, 1, "44"}, ColourCase{7, 4, "41"},
                                           ColourCase{2, 6, "32;43"}));

TEST(Renderer, TerminalShowsEveryByteAsItsGlyphAndNothingElse) {
  ScreenModel model;
  Renderer renderer;
  VtScreen terminal;
  std::string out;
  model.clear();
  int colour = 0;
  for (int byte = 0; byte < 256; ++byte) {
    model.setColour(colour++ % 16, (byte / 16) % 8);
    model.write(std::string(1, static_cast<char>(byte)));  // the control bytes act inside the model
  }
  model.moveTo(20, 1);
  for (int byte = 0; byte < 256; ++byte) model.write(std::string(1, static_cast<char>(byte)));
  renderer.render(model, model.takeBells(), out);
  for (const char byte : out) {
    const auto value = static_cast<unsigned char>(byte);
    EXPECT_TRUE(value >= 0x20 || value == 0x1B || value == 0x07) << "byte " << int(value);
  }
  terminal.apply(out);
  expectTerminalShowsModel(terminal, model);
}

TEST(Renderer, KeepsTheTerminalEqualToTheModelOverManyFrames) {
  ScreenModel model;
  Renderer renderer;
  VtScreen terminal;
  std::string out;
  model.clear();
  for (int area = 1; area <= 60; ++area) {
    model.moveTo(10, 1);
    model.setColour(13, 0);
    model.write("Area #");
    model.setColour(12, 0);
    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) about " " + std::string.
    std::string number(1, ' ');
    number.append(std::to_string(area)).push_back(' ');
    model.write(number);
    model.moveTo(10, 24);
    model.write(std::string(static_cast<std::size_t>(area % 41), static_cast<char>('A' + area % 26)) +
                std::string(static_cast<std::size_t>(40 - area % 41), ' '));
    model.write(std::string(1, static_cast<char>(0x80 + area)));
    if (area % 7 == 0) model.write("\x1b]0;title\x07\n\n\n");  // an escape in the data stays in the model
    if (area % 3 == 0) {
      renderer.render(model, model.takeBells(), out);
      terminal.apply(out);
      out.clear();
      expectTerminalShowsModel(terminal, model);
    }
  }
  model.moveTo(24, 80);
  model.write("end of the last row, wrapping");
  renderer.render(model, model.takeBells(), out);
  terminal.apply(out);
  expectTerminalShowsModel(terminal, model);
}

TEST(Renderer, SmallerTerminalShowsTheTopLeft) {
  ScreenModel model;
  Renderer renderer;
  VtScreen terminal(10, 40);
  std::string out;
  renderer.setTerminalSize(10, 40);
  model.clear();
  for (int row = 1; row <= 25; ++row) {
    model.moveTo(row, 1);
    model.write(std::string(80, static_cast<char>('a' + row)));
  }
  model.moveTo(5, 1);  // the cursor within the terminal's rows
  renderer.render(model, model.takeBells(), out);
  terminal.apply(out);
  EXPECT_EQ(terminal.problems(), "");
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 40; ++column) ASSERT_EQ(terminal.at(row, column), model.at(row, column));
  }
}

// A short terminal keeps the cursor's row in view: it shows the lowest rows up to the cursor's, and
// goes back to the top when the cursor does.
TEST(Renderer, ShortTerminalShowsTheRowsUpToTheCursor) {
  ScreenModel model;
  Renderer renderer;
  VtScreen terminal(10, 80);
  std::string out;
  renderer.setTerminalSize(10, 80);
  model.clear();
  for (int row = 1; row <= 14; ++row) {
    model.moveTo(row, 1);
    model.write("row " + std::to_string(row));
  }
  const auto shows = [&](int top) {
    renderer.render(model, model.takeBells(), out);
    terminal.apply(out);
    out.clear();
    EXPECT_EQ(terminal.problems(), "");
    for (int row = 1; row <= 10; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(terminal.at(row, column), model.at(row + top, column)) << "row " << row << " column " << column;
      }
    }
    EXPECT_EQ(terminal.cursorRow(), model.cursorRow() - top);
  };
  model.moveTo(14, 7);
  shows(4);
  model.moveTo(3, 1);
  shows(0);
}

TEST(Renderer, ForgetRepaintsEverything) {
  ScreenModel model;
  Renderer renderer;
  std::string out;
  model.clear();
  model.write("kept");
  renderer.render(model, model.takeBells(), out);
  renderer.forget();
  VtScreen fresh;
  fresh.apply("\x1b[44m\x1b[2J");  // the terminal shows something else entirely
  out.clear();
  renderer.render(model, model.takeBells(), out);
  fresh.apply(out);
  expectTerminalShowsModel(fresh, model);
}

TEST(Renderer, BellGoesOutOnce) {
  ScreenModel model;
  Renderer renderer;
  std::string out;
  model.write("\a\a\a");
  renderer.render(model, model.takeBells(), out);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);
}

}  // namespace
}  // namespace kestrel
