// Keeps a terminal showing what a screen model holds, with VT sequences.
//
// The renderer remembers what the terminal shows (its cells, its cursor, its colours) and sends only
// the differences: a cursor move only where the next changed cell is not where the cursor stands, a
// colour change only when the colour differs, and every character as the UTF-8 form of its code page
// 437 glyph. It leaves the terminal's cursor where the model's cursor is.
//
// A terminal with fewer rows than the screen shows the lowest rows up to the cursor's, so that the
// line being written is always in view. Where the terminal cannot show colours or UTF-8, the picture
// goes without colours, or with ASCII stand-ins for the glyphs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace kestrel {

// What the terminal can show.
struct RenderStyle {
  bool colours = true;
  bool utf8 = true;  // otherwise ASCII stand-ins
};

class Renderer {
 public:
  // The bytes that hide the cursor while the picture is shown, and those that give the terminal back
  // its colours and its cursor.
  static constexpr std::string_view kHideCursor = "\x1b[?25l";
  static constexpr std::string_view kGiveBack = "\x1b[0m\x1b[?25h";

  explicit Renderer(RenderStyle style = {}) : style_(style) { forget(); }

  // The terminal's size; a terminal smaller than the screen shows its top left part.
  void setTerminalSize(int rows, int columns);
  // From now on nothing is assumed about what the terminal shows.
  void forget();
  // Appends to `out` the bytes that make the terminal show `model`.
  void render(ScreenModel& model, std::string& out);

 private:
  void moveCursor(int row, int column, std::string& out);
  void setAttribute(std::uint8_t attribute, std::string& out);
  void scrollInView(const ScreenModel& model);

  RenderStyle style_;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kColumns> shown_;  // by terminal row and column
  unsigned clearsSeen_ = 0;
  int rows_ = ScreenModel::kRows;
  int columns_ = ScreenModel::kColumns;
  int top_ = 0;        // the model rows above the terminal's first row
  int cursorRow_ = 0;  // 0: not known
  int cursorColumn_ = 0;
  int attribute_ = -1;  // -1: not known
};

}  // namespace kestrel
