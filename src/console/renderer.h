// Keeps a terminal showing what a screen model holds, with VT sequences.
//
// The renderer paints by the screen shadow (what the terminal shows) and also remembers the terminal's
// cursor and colours, so it sends only the differences: a cursor move only where the next changed cell
// is not where the cursor stands, a colour change only when the colour differs, and every character
// as the UTF-8 form of its code page 437 glyph. It leaves the terminal's cursor where the model's
// cursor is.
//
// A terminal with fewer rows than the screen shows the lowest rows up to the cursor's, so that the
// line being written is always in view. Where the terminal cannot show colours or UTF-8, the picture
// goes without colours, or with ASCII stand-ins for the glyphs.
#pragma once

#include <string>

#include "console/render_style.h"
#include "console/screen_model.h"
#include "console/screen_shadow.h"

namespace kestrel {

class Renderer {
 public:
  explicit Renderer(RenderStyle style = {}) : style_(style) { forget(); }

  // The terminal's size: of a screen wider than the terminal it shows the left part, and of one with
  // more rows the lowest rows up to the cursor's (see above).
  void setTerminalSize(int rows, int columns) { shadow_.setSize(rows, columns); }
  // From now on nothing is assumed about what the terminal shows.
  void forget();
  // Appends to `out` the bytes that make the terminal show `model`, and sound `bells` bells.
  void render(const ScreenModel& model, unsigned bells, std::string& out);

 private:
  void moveCursor(int row, int column, std::string& out);
  void setAttribute(std::uint8_t attribute, std::string& out);

  RenderStyle style_;
  ScreenShadow shadow_;
  int cursorRow_ = 0;  // 0: not known
  int cursorColumn_ = 0;
  int attribute_ = -1;  // -1: not known
};

}  // namespace kestrel
